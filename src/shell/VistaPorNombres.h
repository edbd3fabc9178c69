#pragma once
// A VistaPrincipal over any window that carries the main window's names as
// children (Cmd_ID, MiMsg, Lab_Contribuyente_Selecc, CP01_FormCP01, Picture2,
// PicTapa and the buttons): the small stand-ins of the modules' tests. The
// program itself hands the buttons Frm_Principal, which implements the
// interface with its typed members; nothing here is called by name.
#include "shell/VistaPrincipal.h"

#include <QPointer>
#include <QWidget>

class VistaPorNombres : public VistaPrincipal {
public:
    explicit VistaPorNombres(QWidget* ventana) : v_(ventana) {}

    QWidget* Dueno() override { return v_; }
    QString CmdID() const override { return texto(QStringLiteral("Cmd_ID")); }
    // A stand-in has no registration state to re-read: writing the caption is all.
    void PonerCmdID(const QString& caption) override { poner(QStringLiteral("Cmd_ID"), caption); }
    void Cmd_ID_Change() override {}
    void CargarGrilla() override {}
    QString Mensaje() const override { return texto(QStringLiteral("MiMsg")); }
    void PonerMensaje(const QString& t) override { poner(QStringLiteral("MiMsg"), t); }
    void PonerContribuyente(const QString& c) override { poner(QStringLiteral("Lab_Contribuyente_Selecc"), c); }
    void PonerFormCP01(const QString& c) override { poner(QStringLiteral("CP01_FormCP01"), c); }
    QWidget* Panel() override { return hijo(QStringLiteral("Picture2")); }
    QWidget* Tapa() override { return hijo(QStringLiteral("PicTapa")); }
    QWidget* BotonPorNombre(const QString& nombre) override { return hijo(nombre); }

private:
    QWidget* hijo(const QString& n) const { return v_ ? v_->findChild<QWidget*>(n) : nullptr; }
    QString texto(const QString& n) const
    {
        QWidget* w = hijo(n);
        return w ? w->property("text").toString() : QString();
    }
    void poner(const QString& n, const QString& t)
    {
        if (QWidget* w = hijo(n)) w->setProperty("text", t);
    }
    QPointer<QWidget> v_;
};
