#pragma once
// A restore cut short (the program killed, the machine switched off) leaves
// its files beside the data: the members extracted under a temporary name,
// and the files they replace moved aside. At the next start, before the
// database is opened, that restore is finished or undone, so that the data
// file is whole, the former one or the restored one, and nothing is left
// beside it; the user is told what was done.
//
// Respaldo::Recuperar, for each database file X it brings: writes and checks
// X.recuperando; moves X to X.anterior, then each journal X-j to X-j.anterior,
// and renames X.recuperando to X; once every file is in place, removes
// X.anterior and then its journals' former copies. Failing, it removes the X
// it placed, puts X.anterior and the journals back, and removes the
// ".recuperando" files last. So no moment leaves X beside both X.anterior and
// X.recuperando, a journal both in place and aside, a live journal beside an
// X whose former copy is aside, nor, once no member waits, a former copy
// missing its file beside another whose file is in place. Such leftovers were
// not left by a restore: they are left as they are, and named.
#include <QString>
#include <QStringList>

namespace RecuperacionInterrumpida {

// The name a member of a restore is extracted under, beside its final name,
// until every member is extracted and checked.
inline const QString SufijoTemporal = QStringLiteral(".recuperando");
// The name a replaced file (and each of its journals) takes while the
// restored ones are put in place.
inline const QString SufijoAnterior = QStringLiteral(".anterior");

enum class Resultado {
    Nada, // no leftover of a restore
    Deshecha, // the restore had not put every file in place: the former files are back
    Completada, // every file was in place: the former copies went
    SinResolver, // the leftovers are not what a restore leaves: nothing was touched
};

struct Informe {
    Resultado resultado = Resultado::Nada;
    QStringList repuestos; // files given back their former content
    QStringList conservados; // restored databases kept, their former copies removed
    QStringList quitados; // leftovers removed
    QStringList ajenos; // leftovers left untouched (SinResolver)
    QStringList fallas; // what could not be done, with the system's cause
};

// Looks at the database files ("*.mdb") of `carpeta` and their journals:
// - leftovers that no moment of a restore leaves (see above): nothing is
//   touched, they are named;
// - a data file missing while its former copy is aside gets that copy back;
// - while any member still waits under its temporary name, the restore did
//   not put every file in place: each file with a former copy aside gets it
//   back (journals too), and the temporary files go;
// - otherwise every file was in place: the former copies go.
// A former copy is only removed when the file it stood for is there.
Informe Resolver(const QString& carpeta);

// What the user is told of it, "" when there was nothing to resolve.
QString Aviso(const Informe& informe);

} // namespace RecuperacionInterrumpida
