#pragma once
// Taxpayer passwords. A password is never kept in the clear: CMD_PassWord holds
// a salted SHA-256 of the password in capitals, so that the match stays
// without regard to case while the text itself cannot be read back.
#include <QString>

class QWidget;

namespace Contrasenas {

// The text stored for a password: "$s256$" + salt (hex) + "$" + SHA-256 (hex)
// of salt and the password in capitals. The caller trims the password first.
QString Cifrar(const QString& clave);

// True when the stored value (trimmed) is empty: the taxpayer has no password.
bool SinClave(const QString& guardada);

// True when the typed text (not trimmed) matches the stored value without
// regard to case. A stored value written before passwords were hashed (plain
// text) is compared as text, in capitals.
bool Coincide(const QString& tecleada, const QString& guardada);

// True when the stored value is a hash written by Cifrar.
bool EsCifrada(const QString& guardada);

// The stored value of a taxpayer's password, trimmed; "" when it has none or
// no such taxpayer exists. `leida` (when given) is false when the table could
// not be read: the caller must then refuse, not take it for "no password".
QString ClaveGuardada(qlonglong cmdId, bool* leida = nullptr);
// "Error al acceder a la base de datos..." with the reason; returns false.
bool AvisarClaveIlegible(QWidget* dueno);

// Writes the password of a taxpayer: "" removes it, any other text is stored
// as its hash. False when the statement failed or the taxpayer is gone
// (another program deleted it: RegistroBorrado()).
bool GrabarClave(qlonglong cmdId, const QString& clave);

// Whether the data file has the column of the passwords. A file that could
// not take it at start (read-only, a full disk, a file-size limit) holds no
// password, and every read goes on without it.
bool HayColumna();
// Adds the column when the file lacks it; true once it is there. Otherwise
// `motivo` says why (the database's cause) and `bloqueada` whether another
// program held the file past the wait. A write of its own, outside any save.
bool AsegurarColumna(QString* motivo = nullptr, bool* bloqueada = nullptr);
// "No se pudo agregar al archivo de datos la columna ..." and the cause.
QString TextoSinColumna(const QString& motivo);

// Replaces every password still stored in the clear by its hash (older
// databases); returns how many were replaced, -1 when the table cannot be read.
int CifrarClavesAntiguas();

// Asks for the password of the taxpayer `cmdId` when it has one, with `dueno`
// as the prompt's owner. True when it has none or the typed one matches;
// otherwise "La clave ingresada es inválida..." and False.
bool VerificaPwd(QWidget* dueno, qlonglong cmdId);

} // namespace Contrasenas
