#pragma once
// The windows with a box whose check refuses on leaving, each with the ways
// out it has: what the tests of the exits (test_salidas, and its real-X
// twin) walk. Each row names the box, a text its check refuses, the start of
// what the check says, the exit and its access key, the window's start over
// ("Nuevo") and its key, and what shows the box.
#include "helper_ventanas.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Frm_Principal;
class QLineEdit;
class Ventana;

namespace Salidas {

enum class Via { Salir, TeclaSalir, Escape, Cierre, Nuevo, TeclaNuevo, AltF4, Gestor };
const char* Nombre(Via via);

struct Caso {
    const char* ventana;
    std::function<std::unique_ptr<Ventana>()> abrir; // made, not shown
    QString caja; // the box, by name
    QString tecleado; // typed over what it held ("": the box emptied)
    QString aviso; // the beginning of what its check says when Tab leaves it
    QString salir; // the exit
    Qt::Key teclaSalir;
    QString nuevo = {}; // the window's start over, where it has one
    Qt::Key teclaNuevo = Qt::Key_unknown; // its access key, where one presses it
    bool escape = false; // Escape leaves as the exit does
    QString pregunta = {}; // what the exit asks first (answered Yes)
    std::function<void(Ventana&)> preparar = {}; // what shows the box (a page, a chosen instalment...)
};

// The monthly return's rows: a start over asks the new period, which the
// test does not give (the return shown is read again).
bool EsMensual(const Caso& c);

} // namespace Salidas

// PEREZ JUAN as an agent of both kinds (number 1234/1), its monthly return a
// Rectificativa of one line with an interest of 7,00 typed and stored
// (balance 60,00, total 67,00), and a payment plan of twelve instalments.
class ConSalidas : public ConPerezJuan {
protected:
    void SetUp() override;
    std::vector<Salidas::Caso> Casos();
    // The database file's fingerprint: anything stored changes it.
    QByteArray Huella() const;
    // The monthly return's row, every column.
    QString FilaMensual();
    Frm_Principal* principal = nullptr;
};
