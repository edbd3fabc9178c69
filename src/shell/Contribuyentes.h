#pragma once
// The taxpayer register (table CMD) without windows: names, uniqueness and the
// delete of a taxpayer with everything that hangs on it.
#include <QString>
#include <QStringList>

namespace Contribuyentes {

// The name (CMD_Contribuyente) of a taxpayer, read from its row: the row may
// be gone (another program deleted it), or not be read at all (the cause is
// then the data layer's last error).
struct Nombre {
    enum Estado { Leido, NoEsta, Error } estado = Error;
    QString nombre;
};
Nombre LeerNombre(qlonglong cmdId);

// What a window says of a taxpayer that is no longer in the file.
extern const QString kBorradoPorOtro;

// Whether `tecleado` may be a taxpayer's name when the row held `original`
// ("" for a new taxpayer): a name equal to another taxpayer's in any case is
// taken. Changing only the case of the own name asks nothing.
enum class Disponible { Si, Tomado, Error };
Disponible NombreDisponible(const QString& tecleado, const QString& original);

// The statements that delete a taxpayer and everything that hangs on it,
// deepest rows first.
QStringList SentenciasBorrado(qlonglong cmdId);

// Deletes the taxpayer, its registration filings and every document of
// those filings in one transaction: all of it or nothing; the database's
// reason for nothing goes to *motivo. A taxpayer another program deleted
// before the delete began is found gone inside it, and nothing runs.
enum class Baja { Hecha, NoEsta, Fallida };
Baja Borrar(qlonglong cmdId, QString* motivo = nullptr);

} // namespace Contribuyentes
