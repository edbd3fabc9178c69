#pragma once
// The splash window and the start-up checks it runs when it becomes active:
// library versions, the "Archivos" folder, the database, the regional
// profile, the one column an older database may lack; then, after a click or
// a key, the main window or the maintenance window.
#include "platform/EsperaDatos.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace Arranque {

// The message of the first regional setting that is not as the program
// needs it ("" when all are): short date, then the number settings, then the
// currency settings.
QString FalloRegional();

// Ends the program at once, nothing closed or saved (a failed regional
// check). A test replaces it; the caller returns right after calling it.
void TerminarAhora();
void FijarTerminarAhora(std::function<void()> fin); // empty = the real end

// Shows the maintenance window without waiting; when no maintenance window is
// registered, a least one whose closing ends the program.
void MostrarFrmBackup();

} // namespace Arranque

class Inicia : public QWidget, public EsperaDatos::ConAviso {
    Q_OBJECT
public:
    // The one splash window, created on first use.
    static Inicia* Instancia();
    static bool Cargada();
    // Unloads the splash window (the main window's first activation).
    static void Descargar();

    // Set by a click on the window or any key; ends the wait.
    bool Continuar = false;

    // Adds CMD_PassWord to CMD when the database lacks it; true once the
    // column is there. Otherwise `motivo` says why (the database's cause) and
    // `bloqueada` whether another program held the file past the wait
    // (Contrasenas::AsegurarColumna).
    bool AgregaCampo(QString* motivo = nullptr, bool* bloqueada = nullptr);

    // The start-up sequence; runs on every activation of the window.
    void Form_Activate();

    // The window that the sequence showed or is about to show:
    // "Frm_Principal", "Frm_Backup", or "" while it runs or waits.
    QString Siguiente() const { return mostrada_; }
    bool Esperando() const { return esperando_; }

    // The wait for a held data file while the start-up opens it: the notice
    // covers the picture's "Presione una tecla para continuar...", which
    // would not be true then. Once the next window is shown, the notice of a
    // wait is that window's.
    void AvisarEspera(const QString& texto) override;
    void QuitarAvisoEspera() override;
    QWidget* ControlAvisoEspera() override;
    bool TomaAvisoEspera() override { return enCurso_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    explicit Inicia(QWidget* parent = nullptr);
    ~Inicia() override;
    void SeguirDespuesDeEsperar();
    // The splash hears its keys and clicks ahead of the wait's input filter.
    void EntradaAlFrente();
    // Opens the data file; the next window when it does not open ("" when it does).
    QString AbrirDatos(const QString& archivo);
    // The password column of the file `archivo`, added as the user decides
    // when it cannot be: there, gone without (the user went on without
    // passwords), or given up (the data file is closed then).
    enum class Columna { Presente, Ausente, Abandonada };
    Columna AsegurarColumnaClave(const QString& archivo);

    QLabel* picture1_ = nullptr;
    QLabel* avisoEspera_ = nullptr;
    bool enCurso_ = false;
    bool activada_ = false;
    bool esperando_ = false;
    QString siguiente_;
    QString mostrada_;
};
