#pragma once
// The windows of the other folders are opened from the shell through this
// registry, so the shell does not depend on them: the program registers each
// module window at start (src/main.cpp), tests register stand-ins.
#include <QString>
#include <functional>

class QWidget;

namespace Modulos {

// Opens the window modally with `dueno` as its owner and returns when it closes.
using Abridor = std::function<void(QWidget* dueno)>;

// Names: "Frm_CP01Menu", "Frm_SID3", "Frm_CP02", "Frm_ARP", "Frm_Claves",
// "Frm_PFP", "Frm_IB08", "Frm_Backup".
void Registrar(const QString& ventana, Abridor abrir);
bool Registrada(const QString& ventana);
// False when no window is registered under that name (nothing is opened).
bool Abrir(const QString& ventana, QWidget* dueno);
void Olvidar(); // tests

} // namespace Modulos
