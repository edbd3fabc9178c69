#pragma once
// The backup archive of the database files, without any window: building
// "Ruduvuz.zip" from the "*.mdb" files of a folder, listing it and taking the
// database files back out of it. The window Frm_Backup shows the messages;
// everything here only reports what happened.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/RecuperacionInterrumpida.h"

namespace Respaldo {

// The only attribute value the restore takes back: the DOS archive bit alone.
// The backup marks every entry with it; a file saved read-only (33), hidden,
// system or a folder is left in the archive.
inline constexpr quint32 AtributoArchivo = 32;

// What one archive may bring to the data folder, whoever made it: members in
// all (the backup writes one per database file of the folder), bytes of one
// member as inflated (the size limit of the original's database files) and of
// all of them. The backup refuses a folder past them, so every archive it
// writes can be restored.
inline constexpr int MaxMiembrosRespaldo = 100;
inline constexpr qint64 MaxArchivoRespaldo = qint64(2) * 1024 * 1024 * 1024;
inline constexpr qint64 MaxTotalRespaldo = qint64(4) * 1024 * 1024 * 1024;

// The name of the program's data file, which a restore only puts in place once
// it opens as the program's database.
inline const QString ArchivoDatos = QStringLiteral("Ruduvuz.mdb");

// A failure code of the zip component in the program's words (every code has
// one; a code the program does not know says its number).
QString TextoErrorZip(int codigo);

// A diskette drive stands for a folder given by a setting (ORMELA_DRIVE_A,
// ORMELA_DRIVE_B); an unset setting or a missing folder is an empty drive.
struct Disquete {
    QString letra; // "A" or "B"; empty when no drive answered
    QString carpeta; // the folder that stands for the drive's root
    bool hay() const { return !letra.isEmpty(); }
};
QString CarpetaDeUnidad(QChar letra); // "" when the drive holds no diskette
Disquete BuscarDisquete(); // A: first, then B:; C: is never tried

// Free bytes of the medium that holds a folder. Tests replace the measure to
// stand for a small diskette; an empty function goes back to the real one.
using MedidorEspacio = std::function<qint64(const QString& carpeta)>;
void FijarMedidorEspacio(MedidorEspacio medidor);
qint64 EspacioLibre(const QString& carpeta);

// How long the backup, the safety copy and the restore wait for a data file
// another program holds (the program's wait, EsperaDatos::kPlazo). Tests
// shorten it; 0 or less goes back to the program's.
void FijarEspera(int ms);
int Espera();

// Progress of an archive operation: the overall bar shows a text and a
// percentage, the per-file bar a percentage only.
struct Progreso {
    std::function<void(const QString& texto, int porcentaje)> mayor;
    std::function<void(int porcentaje)> menor;
};

// ---- Backup -------------------------------------------------------------

enum class ResultadoRespaldo {
    Ok,
    SinArchivos, // no file of the folder matches the pattern
    NoEntra, // the archive does not fit on the medium; nothing was left there
    Error, // reading the files or writing the archive failed; nothing was left there
};

struct InformeRespaldo {
    ResultadoRespaldo resultado = ResultadoRespaldo::Error;
    QStringList archivos; // the names stored, in order
    qint64 necesario = 0; // size of the archive
    qint64 libre = 0; // room there was for it
    QString detalle; // why it failed, in the program's words
};

// Builds the archive `archivoZip` from the files of `carpetaOrigen` that match
// `patron` (no subfolders), stored under their bare names, deflated at level 5,
// each marked with AtributoArchivo. The archive is built aside first, so its
// size is known, then written under a temporary name beside `archivoZip` and
// renamed once complete: a failure never leaves a partial archive behind, and
// an earlier archive of that name stays unless the new one needs its room.
// The data file (ArchivoDatos) is read as SQLite's readers read it, under
// their lock (BloqueoBase::TomarLectura), so no commit of another program
// tears it; held by one past the wait, the backup fails with the lock's
// cause. A file the program cannot read as its database is stored as it is.
InformeRespaldo CrearRespaldo(const QString& carpetaOrigen, const QString& patron, const QString& archivoZip,
                              const Progreso& progreso = {});

// The safety copy of the data file `origen` into `destino`
// (ArchivoSeguro::CopiarReemplazando), read under the readers' lock as the
// backup reads it. False with the cause in *error.
bool CopiarDatos(const QString& origen, const QString& destino, QString* error = nullptr);

// ---- Reading an archive -------------------------------------------------

struct Miembro {
    QString nombre; // as stored
    quint32 atributo = 0; // external file attribute as stored
    quint8 sistema = 0; // the system that made the entry (0 = DOS)
    qint64 tamano = 0; // uncompressed size
};

// True when the archive opens and its directory is consistent; otherwise why
// not (a missing file, no permission, no zip, a damaged archive) in *motivo.
bool ArchivoValido(const QString& archivoZip, QString* motivo = nullptr);
// The members in archive order; false when the archive cannot be read.
bool ListarMiembros(const QString& archivoZip, QList<Miembro>& miembros);
// Whether a stored name may be written into the destination folder: a bare
// file name (no folder, no drive, not "." or "..") ending in ".mdb".
bool NombreRecuperable(const QString& nombre);

// ---- Which members an extraction takes ------------------------------------

// The restore takes the database files; the web update widens it to the
// program's files. Both go through the same extraction below.
struct Criterio {
    // Which stored attributes are taken; others are skipped without a word.
    // Empty: exactly AtributoArchivo.
    std::function<bool(quint32 atributo)> atributoAceptado;
    // Which names may be written; empty: NombreRecuperable.
    std::function<bool(const QString& nombre)> nombreAceptado;
    // One refused member stops the whole extraction before anything is written.
    bool rechazoAnulaTodo = false;
    // The name a member is extracted under before it is swapped in (the
    // restore's is the one the next start looks for after a cut).
    QString sufijoTemporal = RecuperacionInterrumpida::SufijoTemporal;
    // Caps on the archive (0: none): members in all, bytes of one member and
    // of all taken members, as inflated.
    int maxMiembros = MaxMiembrosRespaldo;
    qint64 maxArchivo = MaxArchivoRespaldo;
    qint64 maxTotal = MaxTotalRespaldo;
    // Checks a member once it is extracted aside under its temporary name,
    // before anything is swapped in; false (with why) stops the restore with
    // nothing changed. Empty: no check beyond the archive's own (CRC, size)
    // and the data file's, which every extraction makes (see Recuperar).
    std::function<bool(const QString& nombre, const QString& temporal, QString* motivo)> revisarExtraido;
    // Every file to be replaced is held with the database's own exclusive
    // lock from before the extraction until all are in place: a file that
    // another connection holds (writing or reading) stops the restore before
    // anything is asked or written, and none is taken up meanwhile.
    bool bloquearReemplazados = true;
};

enum class Veredicto {
    Toma, // would be written
    Omite, // another attribute: skipped silently
    Rechaza, // taken by attribute, refused (name, duplicate, size)
};

struct Revision {
    Miembro miembro;
    Veredicto veredicto = Veredicto::Omite;
    bool porNombre = false; // refused for its name (reported one by one)
    QString motivo;
};

// What an extraction under `criterio` would do with each member, in archive
// order; false (with `motivo`) when the archive cannot be read or holds more
// members than the cap.
bool RevisarMiembros(const QString& archivoZip, const Criterio& criterio, QList<Revision>& revision,
                     QString* motivo = nullptr);

// ---- Restore ------------------------------------------------------------

// The restore's criterion: the caps above. (The data file's check is the
// extraction's own.) Any other database file of the archive is taken as it is.
Criterio CriterioRecuperacion();

enum class ResultadoRecuperacion {
    Ok, // every chosen member was written (the user may have declined some)
    NadaQueRecuperar, // no member qualified: nothing was extracted
    Rechazada, // the user declined every replacement: nothing was written
    Danado, // the archive, or a member it would take (CRC, size), cannot be read: found
            // before any question; nothing changed
    Incompleta, // a member could not be extracted (larger than it declares or than
                // the caps, no room), failed its check (criterio.revisarExtraido),
                // could not be put in place, or the file it replaces is in use:
                // nothing changed
};

struct AvisosRecuperacion {
    // Asked before an existing file is replaced; true replaces it.
    std::function<bool(const QString& nombre)> confirmarReemplazo;
    // A member with the archive attribute that is not written (refused name, duplicate).
    std::function<void(const QString& nombre)> noRecuperado;
    Progreso progreso;
    // How a file is moved into place; tests replace it to fail half-way.
    std::function<bool(const QString& de, const QString& a)> renombrar;
};

struct InformeRecuperacion {
    ResultadoRecuperacion resultado = ResultadoRecuperacion::Danado;
    QStringList recuperados; // names written into the destination
    QString detalle;
};

// Takes back from `archivoZip` the members whose attribute is exactly
// AtributoArchivo and whose name is recuperable, into `destino`. A member
// named ArchivoDatos, whatever the criterion, is put in place only when it
// opens as start-up opens the data file (Esquema::AbrirBaseDelPrograma: the
// program's key, a schema the program writes) and reads whole. A member
// replaces an existing file whose name differs only in case, under that
// file's name; the journals beside a replaced database go with it. Every member
// it would take is read whole before anything is asked, so a damaged archive
// is refused before any question. Every chosen member is extracted and checked (CRC) under a temporary name first; only
// then are the files swapped in, each existing one kept aside until all are in
// place, and put back when any swap fails. So a restore either replaces every
// chosen file or leaves the folder as it was. A file in use by another
// connection is not replaced (Criterio::bloquearReemplazados).
// A replaced file keeps its permissions; a new one is written readable and
// writable, never executable. `criterio` widens what is taken (web update).
InformeRecuperacion Recuperar(const QString& archivoZip, const QString& destino, const AvisosRecuperacion& avisos,
                              const Criterio& criterio = Criterio());

} // namespace Respaldo
