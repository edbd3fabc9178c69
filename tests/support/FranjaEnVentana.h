#pragma once
// Looks at a window's status strip as the user meets it: the strip drawn in
// the window is the strip drawn alone (it is filled, so nothing behind it
// shows through, and no control stands in front of it).
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

class QWidget;
class Ventana;

// The strip's pixels in a picture of the window against a picture of the strip alone.
::testing::AssertionResult FranjaEnteraAlFrente(Ventana& v);
// Visible push buttons of the window the strip lies over (names, one per button).
QString BotonesTapados(Ventana& v);
// A picture of the window as the X server shows it (as Qt draws it off
// screen), written to "<ORMELA_CAPTURAS>/<nombre>.png" only when that
// names a folder.
void CapturaDePantalla(QWidget* ventana, const QString& nombre);
