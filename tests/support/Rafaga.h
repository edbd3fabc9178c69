#pragma once
// A burst of real X input sent in one go, as a person's hand gives it:
// xdotool steps run by a shell of their own (the windows run their own
// loops meanwhile), with the program stopped (SIGSTOP) while the burst is
// sent when asked, and let go at its end.
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <vector>

namespace Rafagas {

// What comes between the click on the first box and the keys typed into it.
enum class Antes { Nada, Rueda, ClicDetras, Detenido };
const char* Nombre(Antes a);
inline constexpr Antes kAntes[] = {Antes::Nada, Antes::Rueda, Antes::ClicDetras, Antes::Detenido};

// One xdotool call a step, with its words (its "type" takes every word after it as text).
using Pasos = std::vector<QStringList>;
QStringList Mover(const QPoint& p);
// A click as a hand gives it: the button held 150 ms.
Pasos Clic(const QPoint& p);
// Keys 30 ms apart.
Pasos Tipear(const QString& teclas);
// One key or chord by its X name ("Return", "shift+Tab"), as the keys above.
QStringList Tecla(const QString& tecla);

class Rafaga {
public:
    // `compuerta`, when given, is a folder: each step waits there for a file
    // named by its number before it is sent, and leaves "hecho-<number>" once sent.
    // `pid`, when given, is the program stopped instead of this one.
    Rafaga(const Pasos& pasos, bool detenido, const QString& compuerta = QString(), qint64 pid = 0);
    ~Rafaga();
    Rafaga(const Rafaga&) = delete;
    Rafaga& operator=(const Rafaga&) = delete;
    bool Termino() const { return p_.state() == QProcess::NotRunning; }
    bool Bien() const { return p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0; }
    // Waits for the burst's end without running this program's events: the
    // program is busy meanwhile, and reads what was sent only afterwards.
    bool EsperarOcupado();

private:
    QProcess p_;
};

// Once the burst is sent and everything the program held handed on: every
// event the server has for the program has come in.
bool Asentado(const Rafaga& r);

// The burst sent and waited for until all of it has come in.
bool Enviar(const Pasos& pasos, bool detenido);

// The same steps made slowly, as a person who looks before each: a step is
// sent once what the one before it did has settled for a moment (all of it
// delivered, the window that should have the keyboard holding it, or a menu
// open). Boxes the steps open run their loops meanwhile; false if the steps
// did not all go within the wait's deadline.
bool PasoAPaso(const Pasos& pasos);

} // namespace Rafagas
