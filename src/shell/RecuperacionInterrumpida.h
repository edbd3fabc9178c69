#pragma once
// A restore cut short (the program killed, the machine switched off) leaves
// its files beside the data: the members extracted under a temporary name,
// and the files they replace moved aside. At the next start, before the
// database is opened, that restore is finished or undone, so that the data
// file is whole, the former one or the restored one, and nothing is left
// beside it.
#include <QString>
#include <QStringList>

namespace RecuperacionInterrumpida {

// The name a member of a restore is extracted under, beside its final name,
// until every member is extracted and checked.
inline const QString SufijoTemporal = QStringLiteral(".recuperando");
// The name a replaced file (and each of its journals) takes while the
// restored ones are put in place.
inline const QString SufijoAnterior = QStringLiteral(".anterior");

struct Informe {
    QStringList repuestos; // files given back their former content
    QStringList quitados; // leftovers removed
    QStringList fallas; // what could not be done, with the system's cause
};

// Looks at the database files ("*.mdb") of `carpeta` and their journals:
// - a data file missing while its former copy is aside gets that copy back;
// - while any member still waits under its temporary name, the restore did
//   not put every file in place: each file with a former copy aside gets it
//   back (journals too), and the temporary files go;
// - otherwise every file was in place: the former copies go.
// A former copy is only removed when the file it stood for is there.
Informe Resolver(const QString& carpeta);

} // namespace RecuperacionInterrumpida
