#pragma once
// The main window as the taxpayer and module buttons drive it (shell/Acciones):
// the current taxpayer's key and name, the registration state, the status
// strip, the panel of module buttons and the cover. Frm_Principal is one; tests
// use a small stand-in. The handlers reach the window only through this.
#include <QString>
#include <QWidget>

class VistaPrincipal {
public:
    virtual ~VistaPrincipal() = default;

    // The window itself: owner of the boxes and windows the buttons open, and
    // the one whose pointer shows the hourglass.
    virtual QWidget* Dueno() = 0;
    // Cmd_ID: the current taxpayer's key as text ("" none).
    virtual QString CmdID() const = 0;
    // Writes Cmd_ID; a changed caption re-reads the registration state and the buttons.
    virtual void PonerCmdID(const QString& caption) = 0;
    // Re-reads the current taxpayer's registration state and the buttons' enabling.
    virtual void Cmd_ID_Change() = 0;
    // Refills the taxpayer list.
    virtual void CargarGrilla() = 0;
    // MiMsg, the status strip.
    virtual QString Mensaje() const = 0;
    virtual void PonerMensaje(const QString& texto) = 0;
    // Lab_Contribuyente_Selecc and CP01_FormCP01.
    virtual void PonerContribuyente(const QString& caption) = 0;
    virtual void PonerFormCP01(const QString& caption) = 0;
    // A taxpayer that is no more (deleted here, or found deleted by another
    // program): it stops being current and leaves the list shown, whether or
    // not the list can be read again afterwards.
    virtual void QuitarContribuyente(qlonglong cmdId)
    {
        if (CmdID().toLongLong() != cmdId) return;
        PonerContribuyente(QString());
        PonerFormCP01(QString());
        PonerCmdID(QString());
    }
    // Picture2 (the panel of module buttons), PicTapa (the cover), and a button by name.
    virtual QWidget* Panel() = 0;
    virtual QWidget* Tapa() = 0;
    virtual QWidget* BotonPorNombre(const QString& nombre) = 0;
    // A window it opened has closed: the window's activation runs, which
    // ends with the focus on "Salir". The platform's own activation may come
    // before the panel is back (and cannot move the focus onto a disabled
    // button), after it, or never (an X server without a window manager).
    virtual void VolverDeVentana()
    {
        if (QWidget* salir = BotonPorNombre(QStringLiteral("Salir"))) salir->setFocus(Qt::TabFocusReason);
    }
};
