#pragma once
// The maintenance window: backup of the database files to a diskette, restore
// from it, the safety copy into "Archivos". It is the last window of every run:
// closing it releases the shared components and ends the program.
#include "maintenance/ArchivoRespaldo.h"
#include "maintenance/Frm_Discador.h"
#include "platform/EsperaDatos.h"

#include <QDateTime>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// A status bar of the archive operations: a text and a percentage.
class BarraEstado : public QProgressBar {
    Q_OBJECT
public:
    explicit BarraEstado(bool conTexto, QWidget* padre = nullptr);
    void setStatusText(const QString& texto);
    void setStatusPercent(int porcentaje);
    QString statusText() const { return texto_; }
    int statusPercent() const { return value(); }
    // While the window waits for the data file the bar says so, alone: no
    // progress is made meanwhile, so the bar is empty. An empty text gives the
    // bar back its text and percentage.
    void setAviso(const QString& texto);
    // The same without a text: the bar shows the wait as empty, no work done.
    void setEnEspera(bool enEspera);

private:
    void actualizar();
    bool conTexto_;
    QString texto_;
    QString aviso_;
    bool enEspera_ = false;
    int porcentaje_ = 0; // the bar's own while it waits
};

class Frm_Backup : public QWidget, public EsperaDatos::ConAviso {
    Q_OBJECT
public:
    explicit Frm_Backup(QWidget* padre = nullptr);
    ~Frm_Backup() override;

    // A wait for the data file shows in `Mayor`, where the window tells how
    // its operations go (a caption is not drawn without a window manager).
    void AvisarEspera(const QString& texto) override;
    void QuitarAvisoEspera() override;
    QWidget* ControlAvisoEspera() override;

    QPushButton* CopiarDiskette = nullptr;
    QPushButton* RecupDeDiskette = nullptr;
    QPushButton* Cmd_DiscoRigido = nullptr;
    QPushButton* Cmd_ActualizarWeb = nullptr;
    QPushButton* Cmd_Discar = nullptr;
    QPushButton* Command1 = nullptr;
    BarraEstado* Mayor = nullptr;
    BarraEstado* Menor = nullptr;
    QLabel* Lab_Web = nullptr;
    QLabel* OrigenInclude = nullptr; // "\*.mdb": which files the backup saves
    QLabel* ArchZip = nullptr; // "\Ruduvuz.zip": the archive in a drive's root

    bool DiscadorAbierto = false;
    QDateTime InicioDescarga;

    void CopiarDiskette_Click();
    void RecupDeDiskette_Click();
    void Cmd_DiscoRigido_Click();
    void Cmd_ActualizarWeb_Click();
    void Cmd_Discar_Click();
    void Command1_Click();
    // Runs at every activation: which of the connection buttons is on.
    void Form_Activate();
    // The dial-up window, once "Discar" has created it.
    Frm_Discador* VentanaDiscador() const { return discador_; }

    // True when the archive can be read (shows nothing).
    bool validZIPFile(const QString& archivo);

    // How the program ends when the window closes; tests replace it so that
    // the test program goes on. An empty function goes back to leaving the
    // application's event loop.
    static void FijarFinPrograma(std::function<void()> fin);
    // The root of the current directory's drive, where the restore looks for
    // the archive when no diskette answers; tests replace it.
    static void FijarRaizUnidadActual(std::function<QString()> raiz);

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Unload();
    Respaldo::AvisosRecuperacion avisosExtraccion(const QString& carpeta);
    void mensajeExtraccion(const Respaldo::InformeRecuperacion& inf, const QString& nadaQueExtraer);
    void barras(const QString& texto, int porcentaje);
    QString nombreArchivo() const; // "Ruduvuz.zip", from ArchZip
    QString patron() const; // "*.mdb", from OrigenInclude

    QPointer<Frm_Discador> discador_;
    bool ocupado_ = false; // two archive operations never run at once
    bool terminado_ = false;
    bool focoPuesto_ = false; // the first activation put the keyboard on the first button
};
