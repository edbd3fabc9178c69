#pragma once
// Acting on a modal window while it is open: the test arms this before the
// call that shows the window, and the action runs from the event loop of
// that window's exec().
#include <QString>
#include <functional>

class QWidget;

// Runs `accion` on the first visible modal window named `nombre` as soon as it
// is open (polling the event loop); returns at once. Gives up after `msMax`.
void AlAbrirseModal(const QString& nombre, std::function<void(QWidget*)> accion, int msMax = 30000);
