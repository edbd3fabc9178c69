#pragma once
// What the withholding and the collection registers build alike: the agent's
// read-only frame, the counterparty's frame (its boxes bound to the register's
// columns by prefix) and the import reminder.
#include <QString>

class MaskEdBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace RegistroComun {

// Fills `marco` with the agent's boxes (Text1_0 ... Text1_42, bound to the
// registration row's columns) and the agent-number box, bound to
// `columnaNumero` and captioned `etiquetaNumero`; returns that box.
QLineEdit* MarcoAgente(QGroupBox* marco, const QString& columnaNumero, const QString& etiquetaNumero,
                       const QString& numero);

struct Contraparte {
    QPushButton* buscar = nullptr; // "Buscar Base"
    QLineEdit* contribuyente = nullptr;
    MaskEdBox* cuit = nullptr;
    MaskEdBox* ingBrutos = nullptr;
    QComboBox* provincia = nullptr;
};
// Fills `marco` with the counterparty's boxes bound to "<prefijo>_..." columns.
Contraparte MarcoContraparte(QGroupBox* marco, const QString& prefijo);

// The reminder to back the database up, then the import window for the register.
void Importar(QWidget* dueno, const QString& cp01Id, const QString& tabla, const QString& clave);

} // namespace RegistroComun
