#include "maintenance/ArchivoRespaldo.h"

#include "platform/AccesoDatos.h"
#include "platform/ArchivoSeguro.h"
#include "platform/BloqueoBase.h"
#include "platform/Entorno.h"
#include "platform/EsperaDatos.h"
#include "shell/Esquema.h"
#include "shell/RecuperacionInterrumpida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>
#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <cerrno>
#include <list>
#include <system_error>

namespace Respaldo {

QString TextoErrorZip(int codigo)
{
    switch (codigo) {
    case ZIP_ER_OK:
        return QStringLiteral("Sin error");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("El archivo comprimido ocupa varios discos y no puede leerse así");
    case ZIP_ER_RENAME:
        return QStringLiteral("No se pudo renombrar el archivo temporal del archivo comprimido");
    case ZIP_ER_CLOSE:
        return QStringLiteral("No se pudo cerrar el archivo comprimido");
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("No se pudo ubicar la posición de lectura en el archivo comprimido");
    case ZIP_ER_READ:
        return QStringLiteral("No se pudo leer el archivo comprimido");
    case ZIP_ER_WRITE:
        return QStringLiteral("No se pudo escribir el archivo comprimido");
    case ZIP_ER_NOENT:
        return ArchivoSeguro::MotivoSistema(ENOENT);
    case ZIP_ER_EXISTS:
        return QStringLiteral("El archivo ya existe");
    case ZIP_ER_OPEN:
        return QStringLiteral("No se pudo abrir el archivo comprimido");
    case ZIP_ER_TMPOPEN:
        return QStringLiteral("No se pudo crear el archivo temporal del archivo comprimido");
    case ZIP_ER_REMOVE:
        return QStringLiteral("No se pudo borrar el archivo comprimido");
    case ZIP_ER_MEMORY:
        return QStringLiteral("No hay memoria suficiente");
    case ZIP_ER_NOZIP:
        return QStringLiteral("El archivo no es un archivo comprimido (zip)");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
#ifdef ZIP_ER_DATA_LENGTH
    case ZIP_ER_DATA_LENGTH:
#endif
#ifdef ZIP_ER_TRUNCATED_ZIP
    case ZIP_ER_TRUNCATED_ZIP:
#endif
        return QStringLiteral("El archivo comprimido está dañado");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("El archivo comprimido usa un método de compresión que el programa no conoce");
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("El archivo comprimido usa un cifrado que el programa no conoce");
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("El archivo comprimido está protegido con una contraseña");
    case ZIP_ER_RDONLY:
        return QStringLiteral("El archivo comprimido es de sólo lectura");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("La operación fue cancelada");
#ifdef ZIP_ER_NOT_ALLOWED
    case ZIP_ER_NOT_ALLOWED:
        return QStringLiteral("El archivo comprimido no admite esa operación");
#endif
    // The program's own misuse of the component, never the archive's fault.
    case ZIP_ER_ZIPCLOSED:
    case ZIP_ER_CHANGED:
    case ZIP_ER_INVAL:
    case ZIP_ER_INTERNAL:
    case ZIP_ER_DELETED:
    case ZIP_ER_OPNOTSUPP:
    case ZIP_ER_INUSE:
    default:
        return QStringLiteral("Error interno del componente de compresión (código %1)").arg(codigo);
    }
}

namespace {

MedidorEspacio& medidor()
{
    static MedidorEspacio m;
    return m;
}

int& espera()
{
    static int ms = 0;
    return ms;
}

bool esArchivoDatos(const QString& nombre) { return nombre.compare(ArchivoDatos, Qt::CaseInsensitive) == 0; }

// Read as SQLite's readers read it. False (with the cause) only when another
// program holds it past the wait; a file that is not the program's database
// is read as it is, unheld.
bool leerBajoBloqueo(BloqueoBase& bloqueo, const QString& ruta, QString* motivo)
{
    QString porque;
    if (bloqueo.TomarLectura(ruta, Espera(), &porque) != BloqueoBase::Lectura::Ocupada) return true;
    if (motivo) *motivo = porque;
    return false;
}

QByteArray local(const QString& ruta) { return QFile::encodeName(QDir::toNativeSeparators(ruta)); }

// libzip's failures in the program's words: a refusal of the system (a full
// disk, a file-size limit, no permission) as the file writers tell it, the
// archive's own faults by their code, never libzip's English wording; a code
// a later libzip may add still gets a Spanish text, with its number.
QString textoError(zip_error_t* e)
{
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
        return ArchivoSeguro::MotivoSistema(zip_error_code_system(e));
    return TextoErrorZip(zip_error_code_zip(e));
}

QString textoError(int codigo) { return TextoErrorZip(codigo); }

QString textoError(zip_t* za) { return textoError(zip_get_error(za)); }

// A rename that failed, with the system's cause when it gave one.
QString noSePudo(const QString& accion, const QString& ruta, int codigoErrno)
{
    QString t = accion + QDir::toNativeSeparators(ruta);
    if (codigoErrno != 0) t += QStringLiteral(": ") + ArchivoSeguro::MotivoSistema(codigoErrno);
    return t;
}

bool renombrarSistema(const QString& de, const QString& a)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(local(de).toStdString()),
                            std::filesystem::path(local(a).toStdString()), ec);
    return !ec;
}

void quitar(const QString& ruta)
{
    if (!ruta.isEmpty()) QFile::remove(ruta);
}

int porciento(double x)
{
    if (x < 0) x = 0;
    if (x > 1) x = 1;
    return static_cast<int>(std::lround(x * 100.0));
}

// libzip reports one overall fraction while it writes; entry k of n covers
// [k/n, (k+1)/n], which gives both bars.
struct EstadoProgreso {
    const Progreso* progreso = nullptr;
    QStringList nombres;
};

void alProgresar(zip_t*, double fraccion, void* ud)
{
    auto* e = static_cast<EstadoProgreso*>(ud);
    const int n = e->nombres.size();
    if (n == 0 || !e->progreso) return;
    double pos = fraccion * n;
    int k = static_cast<int>(pos);
    if (k >= n) k = n - 1;
    if (e->progreso->mayor) e->progreso->mayor(e->nombres.at(k), porciento(fraccion));
    if (e->progreso->menor) e->progreso->menor(porciento(pos - k));
}

struct Zip {
    zip_t* za = nullptr;
    ~Zip()
    {
        if (za) zip_discard(za);
    }
};

zip_t* abrirLectura(const QString& archivoZip, QString* detalle)
{
    int err = 0;
    zip_t* za = zip_open(local(archivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za && detalle) *detalle = textoError(err);
    return za;
}

} // namespace

// ---- Drives -----------------------------------------------------------------

QString CarpetaDeUnidad(QChar letra)
{
    const QByteArray ajuste = QByteArray("ORMELA_DRIVE_") + letra.toUpper().toLatin1();
    const QString carpeta = Entorno::Ajuste(ajuste.constData());
    if (carpeta.isEmpty()) return {};
    QFileInfo fi(carpeta);
    if (!fi.isDir() || !fi.isReadable()) return {};
    return fi.absoluteFilePath();
}

Disquete BuscarDisquete()
{
    for (QChar letra : {QChar('A'), QChar('B')}) {
        const QString carpeta = CarpetaDeUnidad(letra);
        if (!carpeta.isEmpty()) return {QString(letra), carpeta};
    }
    return {};
}

void FijarEspera(int ms) { espera() = ms; }
int Espera() { return espera() > 0 ? espera() : EsperaDatos::kPlazo; }

void FijarMedidorEspacio(MedidorEspacio m) { medidor() = std::move(m); }

qint64 EspacioLibre(const QString& carpeta)
{
    if (medidor()) return medidor()(carpeta);
    QStorageInfo si(carpeta);
    return si.isValid() ? si.bytesAvailable() : -1;
}

// ---- Backup -------------------------------------------------------------

InformeRespaldo CrearRespaldo(const QString& carpetaOrigen, const QString& patron, const QString& archivoZip,
                              const Progreso& progreso)
{
    InformeRespaldo inf;
    // Only the folder itself: a safety copy under "Archivos" would otherwise be
    // stored under the same bare name as the database it copies.
    // Regular files only: a FIFO or a device named like a database would hold
    // the backup forever, or fill the archive with whatever it yields.
    QFileInfoList archivos;
    for (const QFileInfo& fi :
         QDir(carpetaOrigen).entryInfoList({patron}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (ArchivoSeguro::EsRegular(fi.absoluteFilePath())) archivos << fi;
    for (const QFileInfo& fi : archivos) inf.archivos << fi.fileName();
    if (inf.archivos.isEmpty()) {
        inf.resultado = ResultadoRespaldo::SinArchivos;
        inf.detalle = QStringLiteral("No hay archivos %1 en la carpeta %2")
                          .arg(patron, QDir::toNativeSeparators(QDir(carpetaOrigen).absolutePath()));
        return inf;
    }
    // An archive past the restore's caps could never be taken back: it is not written.
    if (archivos.size() > MaxMiembrosRespaldo) {
        inf.detalle = QStringLiteral("La carpeta tiene %1 archivos %2, más de los %3 que un backup admite")
                          .arg(archivos.size())
                          .arg(patron)
                          .arg(MaxMiembrosRespaldo);
        return inf;
    }
    qint64 total = 0;
    for (const QFileInfo& fi : archivos) {
        total += fi.size();
        if (fi.size() > MaxArchivoRespaldo || total > MaxTotalRespaldo) {
            inf.detalle = fi.size() > MaxArchivoRespaldo
                ? QStringLiteral("%1 ocupa %2 bytes, más de los %3 que un backup admite por archivo")
                      .arg(fi.fileName())
                      .arg(fi.size())
                      .arg(MaxArchivoRespaldo)
                : QStringLiteral("Los archivos ocupan más de los %1 bytes que un backup admite").arg(MaxTotalRespaldo);
            return inf;
        }
    }

    // Built aside first: the archive's size decides whether it fits.
    QTemporaryDir aparte;
    if (!aparte.isValid()) {
        inf.detalle = QStringLiteral("No se pudo crear una carpeta temporal: ") +
            ArchivoSeguro::MotivoSistema(aparte.errorString());
        return inf;
    }
    const QString armado = aparte.filePath(QStringLiteral("respaldo.zip"));
    {
        // Held from before the data file is opened until the archive is
        // complete (the component reads its sources as it writes), and let go
        // after the component has closed them.
        std::list<BloqueoBase> lecturas;
        int err = 0;
        Zip z;
        z.za = zip_open(local(armado).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!z.za) {
            inf.detalle = textoError(err);
            return inf;
        }
        for (const QFileInfo& fi : archivos) {
            if (esArchivoDatos(fi.fileName()) &&
                !leerBajoBloqueo(lecturas.emplace_back(), fi.absoluteFilePath(), &inf.detalle))
                return inf;
            // Opened here, checked as a regular file on the open descriptor:
            // swapped for a FIFO meanwhile, it is refused instead of waited on.
            const int fd = ArchivoSeguro::AbrirRegularDescriptor(fi.absoluteFilePath(), &inf.detalle);
            std::FILE* fp = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
            if (!fp) {
                if (fd >= 0) ::close(fd);
                if (inf.detalle.isEmpty()) inf.detalle = QStringLiteral("No se puede leer ") + fi.fileName();
                return inf;
            }
            zip_error_t ze;
            zip_error_init(&ze);
            zip_source_t* src = zip_source_filep_create(fp, 0, -1, &ze);
            if (!src) {
                std::fclose(fp);
                inf.detalle = textoError(&ze);
                zip_error_fini(&ze);
                return inf;
            }
            zip_error_fini(&ze);
            const QByteArray nombre = fi.fileName().toUtf8();
            zip_int64_t idx = zip_file_add(z.za, nombre.constData(), src, ZIP_FL_ENC_GUESS);
            if (idx < 0) {
                zip_source_free(src);
                inf.detalle = textoError(z.za);
                return inf;
            }
            if (zip_set_file_compression(z.za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 5) < 0 ||
                zip_file_set_external_attributes(z.za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_DOS,
                                                 AtributoArchivo) < 0) {
                inf.detalle = textoError(z.za);
                return inf;
            }
        }
        EstadoProgreso estado{&progreso, inf.archivos};
        zip_register_progress_callback_with_state(z.za, 0.01, alProgresar, nullptr, &estado);
        if (zip_close(z.za) < 0) {
            inf.detalle = textoError(z.za);
            return inf; // z discards it
        }
        z.za = nullptr;
        // libzip leaves out its last step when it is under its precision: the
        // bar would stop at 99 on a well compressed file.
        if (progreso.mayor && !inf.archivos.isEmpty()) progreso.mayor(inf.archivos.last(), 100);
    }

    const QFileInfo destino(archivoZip);
    const QString carpeta = destino.absolutePath();
    inf.necesario = QFileInfo(armado).size();
    inf.libre = EspacioLibre(carpeta);
    const qint64 anterior = destino.exists() ? destino.size() : 0;
    if (inf.libre >= 0 && inf.necesario > inf.libre) {
        if (inf.necesario > inf.libre + anterior) {
            inf.resultado = ResultadoRespaldo::NoEntra;
            return inf;
        }
        // It fits only in the room of the earlier archive, which then gives way.
        QFile::remove(destino.absoluteFilePath());
    }

    if (!ArchivoSeguro::CopiarReemplazando(armado, destino.absoluteFilePath(), &inf.detalle)) return inf;
    inf.resultado = ResultadoRespaldo::Ok;
    return inf;
}

bool CopiarDatos(const QString& origen, const QString& destino, QString* error)
{
    // A FIFO or a device in its place is refused by the copy, never opened here.
    BloqueoBase lectura;
    if (ArchivoSeguro::EsRegular(origen) && !leerBajoBloqueo(lectura, origen, error)) return false;
    return ArchivoSeguro::CopiarReemplazando(origen, destino, error);
}

// ---- Reading ------------------------------------------------------------

bool ArchivoValido(const QString& archivoZip, QString* motivo)
{
    zip_t* za = abrirLectura(archivoZip, motivo);
    if (!za) return false;
    zip_discard(za);
    return true;
}

bool ListarMiembros(const QString& archivoZip, QList<Miembro>& miembros)
{
    miembros.clear();
    Zip z;
    z.za = abrirLectura(archivoZip, nullptr);
    if (!z.za) return false;
    const zip_int64_t n = zip_get_num_entries(z.za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.za, static_cast<zip_uint64_t>(i), 0, &st) < 0) return false;
        Miembro m;
        m.nombre = QString::fromUtf8(st.name ? st.name : "");
        m.tamano = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
        zip_uint8_t sistema = 0;
        zip_uint32_t atributo = 0;
        if (zip_file_get_external_attributes(z.za, static_cast<zip_uint64_t>(i), 0, &sistema, &atributo) < 0)
            return false;
        m.sistema = sistema;
        m.atributo = atributo;
        miembros << m;
    }
    return true;
}

bool NombreRecuperable(const QString& nombre)
{
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) return false;
    for (QChar c : nombre) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32) return false;
    }
    return nombre.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) && nombre.size() > 4;
}

// ---- Restore ------------------------------------------------------------

namespace {

// The files SQLite keeps beside a database: left beside a restored file, an
// old journal would be replayed over it at the next open.
const char* const SufijosDiario[] = {"-journal", "-wal", "-shm"};

// The name a member takes in the folder: an existing file whose name differs
// only in case is the one it replaces, under that file's own name.
QString nombreEnCarpeta(const QDir& dir, const QString& nombre)
{
    if (QFileInfo::exists(dir.absoluteFilePath(nombre)) || QFileInfo(dir.absoluteFilePath(nombre)).isSymLink())
        return nombre;
    for (const QString& n : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return n;
    return nombre;
}

void quitarDiarios(const QString& ruta)
{
    for (const char* sufijo : SufijosDiario) quitar(ruta + QLatin1String(sufijo));
}

bool existeNombre(const QString& ruta)
{
    const QFileInfo fi(ruta);
    return fi.exists() || fi.isSymLink();
}

// A link, a folder or a FIFO in the way is renamed aside, never opened: only a
// regular file is held with the database's lock before it is replaced.
bool seBloquea(const QString& ruta) { return !QFileInfo(ruta).isSymLink() && ArchivoSeguro::EsRegular(ruta); }

} // namespace

namespace {

QList<Revision> clasificar(const QList<Miembro>& miembros, const Criterio& criterio)
{
    const auto atributoOk = [&](quint32 a) {
        return criterio.atributoAceptado ? criterio.atributoAceptado(a) : a == AtributoArchivo;
    };
    const auto nombreOk = [&](const QString& n) {
        return criterio.nombreAceptado ? criterio.nombreAceptado(n) : NombreRecuperable(n);
    };
    QList<Revision> r;
    QStringList vistos;
    qint64 total = 0;
    for (const Miembro& m : miembros) {
        Revision v;
        v.miembro = m;
        if (!atributoOk(m.atributo)) {
            v.motivo = QStringLiteral("atributo %1").arg(m.atributo);
        } else if (!nombreOk(m.nombre)) {
            v.veredicto = Veredicto::Rechaza;
            v.porNombre = true;
            v.motivo = QStringLiteral("nombre no admitido");
        } else if (vistos.contains(m.nombre, Qt::CaseInsensitive)) {
            v.veredicto = Veredicto::Rechaza;
            v.porNombre = true;
            v.motivo = QStringLiteral("nombre repetido");
        } else if (criterio.maxArchivo > 0 && m.tamano > criterio.maxArchivo) {
            v.veredicto = Veredicto::Rechaza;
            v.motivo = QStringLiteral("ocupa %1 bytes descomprimido, más de los %2 admitidos")
                           .arg(m.tamano)
                           .arg(criterio.maxArchivo);
        } else if (criterio.maxTotal > 0 && total + m.tamano > criterio.maxTotal) {
            v.veredicto = Veredicto::Rechaza;
            v.motivo = QStringLiteral("el total descomprimido pasa de los %1 bytes admitidos").arg(criterio.maxTotal);
        } else {
            v.veredicto = Veredicto::Toma;
            vistos << m.nombre;
            total += m.tamano;
        }
        r << v;
    }
    return r;
}

} // namespace

namespace {

// The data file comes in only as the program's database: with its key, a
// schema the program writes, and whole. The same check start-up makes, and
// the restore's own, so that no caller can leave it out.
bool esBaseDelPrograma(const QString& nombre, const QString& temporal, QString* motivo)
{
    AccesoDatos datos;
    QString porque;
    const bool bueno = Esquema::AbrirBaseDelPrograma(datos, temporal, 0, &porque);
    datos.Cerrar();
    if (!bueno) *motivo = nombre + QStringLiteral(" del backup no es una base de datos del programa: ") + porque;
    return bueno;
}

} // namespace

namespace {

// A member read whole as the extraction will read it, its bytes dropped: a
// damaged member (its CRC, or more or fewer bytes than it declares) is found
// before anything is asked or written.
bool miembroLegible(zip_t* za, zip_uint64_t indice, const QString& nombre, qint64 tamano, QString* detalle)
{
    zip_file_t* zf = zip_fopen_index(za, indice, 0);
    if (!zf) {
        *detalle = nombre + QStringLiteral(": ") + textoError(za);
        return false;
    }
    qint64 leido = 0;
    char buf[64 * 1024];
    QString falla;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            falla = nombre + QStringLiteral(": ") + textoError(zip_file_get_error(zf));
            break;
        }
        if (n == 0) break;
        leido += n;
        if (leido > tamano) {
            falla = QStringLiteral("%1 descomprime más de lo que declara").arg(nombre);
            break;
        }
    }
    if (zip_fclose(zf) != 0 && falla.isEmpty())
        falla = nombre + QStringLiteral(" está dañado en el archivo comprimido (CRC)");
    if (falla.isEmpty() && leido != tamano) falla = nombre + QStringLiteral(" descomprime menos de lo que declara");
    if (falla.isEmpty()) return true;
    *detalle = falla;
    return false;
}

} // namespace

Criterio CriterioRecuperacion() { return Criterio(); }

bool RevisarMiembros(const QString& archivoZip, const Criterio& criterio, QList<Revision>& revision, QString* motivo)
{
    revision.clear();
    QList<Miembro> miembros;
    if (!ListarMiembros(archivoZip, miembros)) {
        if (motivo) *motivo = QStringLiteral("El archivo no es un archivo comprimido (zip) legible");
        return false;
    }
    if (criterio.maxMiembros > 0 && miembros.size() > criterio.maxMiembros) {
        if (motivo)
            *motivo = QStringLiteral("El archivo comprimido tiene %1 archivos, más de los %2 admitidos")
                          .arg(miembros.size())
                          .arg(criterio.maxMiembros);
        return false;
    }
    revision = clasificar(miembros, criterio);
    return true;
}

InformeRecuperacion Recuperar(const QString& archivoZip, const QString& destino, const AvisosRecuperacion& avisos,
                              const Criterio& criterio)
{
    InformeRecuperacion inf;
    const auto renombrar = avisos.renombrar ? avisos.renombrar : renombrarSistema;
    const QDir dir(destino);

    Zip z;
    z.za = abrirLectura(archivoZip, &inf.detalle);
    if (!z.za) {
        inf.resultado = ResultadoRecuperacion::Danado;
        return inf;
    }
    QList<Miembro> miembros;
    if (!ListarMiembros(archivoZip, miembros) || miembros.size() != zip_get_num_entries(z.za, 0)) {
        inf.resultado = ResultadoRecuperacion::Danado;
        return inf;
    }
    if (criterio.maxMiembros > 0 && miembros.size() > criterio.maxMiembros) {
        inf.detalle = QStringLiteral("El archivo comprimido tiene %1 archivos, más de los %2 admitidos")
                          .arg(miembros.size())
                          .arg(criterio.maxMiembros);
        inf.resultado = ResultadoRecuperacion::Incompleta;
        return inf;
    }
    const QList<Revision> revision = clasificar(miembros, criterio);

    // A file moved out of the way, put back when the restore does not finish.
    struct Apartado {
        QString de, a;
        bool hecho = false;
    };
    // The members to take back.
    struct Elegido {
        zip_uint64_t indice;
        qint64 tamano = 0;
        QString nombre, final, temporal;
        bool colocado = false;
        std::vector<Apartado> apartados; // the file it replaces first, then its journals
    };
    std::vector<Elegido> elegidos;
    bool algunoCalifica = false;
    bool excedido = false;
    for (const Revision& v : revision) {
        if (v.veredicto == Veredicto::Rechaza) {
            if (v.porNombre && avisos.noRecuperado) avisos.noRecuperado(v.miembro.nombre);
            if (!v.porNombre || criterio.rechazoAnulaTodo) {
                excedido = true;
                if (inf.detalle.isEmpty()) inf.detalle = v.miembro.nombre + QStringLiteral(": ") + v.motivo;
            }
        }
    }
    // A refused member, or one past a cap, stops it before anything is asked.
    if (excedido) {
        inf.resultado = ResultadoRecuperacion::Incompleta;
        return inf;
    }
    // A damaged member stops it before anything is asked: every member it
    // would take is read whole first.
    for (int i = 0; i < revision.size(); ++i) {
        const Revision& v = revision.at(i);
        if (v.veredicto != Veredicto::Toma) continue;
        if (!miembroLegible(z.za, static_cast<zip_uint64_t>(i), v.miembro.nombre, v.miembro.tamano, &inf.detalle)) {
            inf.resultado = ResultadoRecuperacion::Danado;
            return inf;
        }
    }
    // A file another connection holds stops the restore with the lock's cause.
    auto tomar = [&](BloqueoBase& bloqueo, const QString& nombre, const QString& ruta) {
        QString motivo;
        if (bloqueo.Tomar(ruta, Espera(), &motivo)) return true;
        inf.detalle = nombre + QStringLiteral(": ") + motivo;
        inf.resultado = ResultadoRecuperacion::Incompleta;
        return false;
    };
    // Told before any question: every file a member would replace is tried
    // first, and let go.
    if (criterio.bloquearReemplazados) {
        for (const Revision& v : revision) {
            if (v.veredicto != Veredicto::Toma) continue;
            const QString nombre = nombreEnCarpeta(dir, v.miembro.nombre);
            const QString ruta = dir.absoluteFilePath(nombre);
            BloqueoBase prueba;
            if (seBloquea(ruta) && !tomar(prueba, nombre, ruta)) return inf;
        }
    }
    for (int i = 0; i < revision.size(); ++i) {
        const Revision& v = revision.at(i);
        if (v.veredicto != Veredicto::Toma) continue;
        const Miembro& m = v.miembro;
        algunoCalifica = true;
        Elegido e;
        e.indice = static_cast<zip_uint64_t>(i);
        e.tamano = m.tamano;
        e.nombre = nombreEnCarpeta(dir, m.nombre);
        e.final = dir.absoluteFilePath(e.nombre);
        e.temporal = e.final + criterio.sufijoTemporal;
        const bool existia = existeNombre(e.final);
        if (existia && avisos.confirmarReemplazo && !avisos.confirmarReemplazo(e.nombre)) continue;
        if (existia) e.apartados.push_back({e.final, e.final + RecuperacionInterrumpida::SufijoAnterior});
        for (const char* sufijo : SufijosDiario) {
            const QString diario = e.final + QLatin1String(sufijo);
            if (existeNombre(diario)) e.apartados.push_back({diario, diario + RecuperacionInterrumpida::SufijoAnterior});
        }
        elegidos.push_back(e);
    }
    if (!algunoCalifica) {
        inf.resultado = ResultadoRecuperacion::NadaQueRecuperar;
        return inf;
    }
    if (elegidos.empty()) {
        inf.resultado = ResultadoRecuperacion::Rechazada;
        return inf;
    }

    // Held from here until every file is in place (or put back), so that no
    // connection starts on a file while it is being replaced. Released last,
    // after the files they held have gone.
    std::list<BloqueoBase> bloqueos;
    if (criterio.bloquearReemplazados) {
        for (const Elegido& e : elegidos) {
            if (e.apartados.empty() || e.apartados.front().de != e.final || !seBloquea(e.final)) continue;
            if (!tomar(bloqueos.emplace_back(), e.nombre, e.final)) return inf;
        }
    }

    // The temporary files go last: while any is left, the next start knows
    // that this restore did not finish and puts the former files back
    // (RecuperacionInterrumpida) should the program stop half-way through.
    auto deshacer = [&]() {
        for (auto it = elegidos.rbegin(); it != elegidos.rend(); ++it) {
            if (it->colocado) QFile::remove(it->final);
            for (Apartado& a : it->apartados)
                if (a.hecho && renombrar(a.a, a.de)) a.hecho = false;
        }
        for (auto it = elegidos.rbegin(); it != elegidos.rend(); ++it) {
            quitar(it->temporal);
            quitarDiarios(it->temporal);
        }
    };
    auto incompleta = [&](const QString& detalle) {
        if (inf.detalle.isEmpty()) inf.detalle = detalle;
        deshacer();
        inf.resultado = ResultadoRecuperacion::Incompleta;
        return inf;
    };

    // The new files sit beside the ones they replace until all are in place.
    qint64 necesario = 0;
    for (const Elegido& e : elegidos) necesario += e.tamano;
    const qint64 libre = EspacioLibre(dir.absolutePath());
    if (libre >= 0 && necesario > libre)
        return incompleta(QStringLiteral("El disco está lleno: se necesitan %1 bytes y hay %2 libres")
                              .arg(necesario)
                              .arg(libre));

    // 1. Extract every chosen member aside; libzip checks the CRC at the end.
    // A member never yields more than the size it declares.
    const int n = static_cast<int>(elegidos.size());
    for (int k = 0; k < n; ++k) {
        Elegido& e = elegidos[static_cast<size_t>(k)];
        if (avisos.progreso.mayor) avisos.progreso.mayor(e.nombre, k * 100 / n);
        zip_file_t* zf = zip_fopen_index(z.za, e.indice, 0);
        if (!zf) return incompleta(textoError(z.za));
        QFile sal;
        QString error;
        // A journal left under the temporary name would be replayed over it by the check.
        quitarDiarios(e.temporal);
        if (!ArchivoSeguro::CrearNuevo(sal, e.temporal, &error)) {
            zip_fclose(zf);
            return incompleta(error);
        }
        const qint64 total = e.tamano;
        qint64 hecho = 0;
        bool bien = true;
        char buf[64 * 1024];
        while (bien) {
            zip_int64_t leidos = zip_fread(zf, buf, sizeof buf);
            if (leidos < 0) {
                inf.detalle = textoError(zip_file_get_error(zf));
                bien = false;
                break;
            }
            if (leidos == 0) break;
            if (hecho + leidos > total) {
                inf.detalle = QStringLiteral("%1 descomprime más de lo que declara").arg(e.nombre);
                bien = false;
                break;
            }
            if (!ArchivoSeguro::Escribir(sal, buf, leidos, &inf.detalle)) {
                bien = false;
                break;
            }
            hecho += leidos;
            if (avisos.progreso.menor && total > 0) avisos.progreso.menor(static_cast<int>(hecho * 100 / total));
        }
        if (zip_fclose(zf) != 0 && bien) {
            inf.detalle = e.nombre + QStringLiteral(" está dañado en el archivo comprimido (CRC)");
            bien = false;
        }
        if (bien && hecho != total) {
            inf.detalle = e.nombre + QStringLiteral(" descomprime menos de lo que declara");
            bien = false;
        }
        if (bien) {
            bien = ArchivoSeguro::Cerrar(sal, &inf.detalle);
        } else {
            sal.close();
        }
        if (!bien) return incompleta(QString());
        // A replaced file keeps its permissions; a new one is never executable.
        const QFileInfo anterior(e.final);
        const QFileDevice::Permissions permisos = anterior.exists()
            ? anterior.permissions()
            : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
               QFileDevice::ReadGroup | QFileDevice::ReadOther);
        errno = 0;
        if (!QFile::setPermissions(e.temporal, permisos))
            return incompleta(noSePudo(QStringLiteral("No se pudieron fijar los permisos de "), e.temporal, errno));
        if (e.nombre.compare(ArchivoDatos, Qt::CaseInsensitive) == 0) {
            QString motivo;
            const bool bueno = esBaseDelPrograma(e.nombre, e.temporal, &motivo);
            quitarDiarios(e.temporal); // whatever the check's connection left beside it
            if (!bueno) return incompleta(motivo);
        }
        if (criterio.revisarExtraido) {
            QString motivo;
            const bool bueno = criterio.revisarExtraido(e.nombre, e.temporal, &motivo);
            quitarDiarios(e.temporal);
            if (!bueno) return incompleta(motivo);
        }
    }

    // 2. Swap them in, keeping what they replace (journals included) until all
    // are in place.
    for (Elegido& e : elegidos) {
        for (Apartado& a : e.apartados) {
            quitar(a.a);
            errno = 0;
            if (!renombrar(a.de, a.a)) return incompleta(noSePudo(QStringLiteral("No se pudo apartar "), a.de, errno));
            a.hecho = true;
        }
        errno = 0;
        if (!renombrar(e.temporal, e.final))
            return incompleta(noSePudo(QStringLiteral("No se pudo colocar "), e.final, errno));
        e.colocado = true;
    }
    for (const Elegido& e : elegidos) {
        for (const Apartado& a : e.apartados)
            if (a.hecho) quitar(a.a);
        inf.recuperados << e.nombre;
    }
    if (avisos.progreso.mayor) avisos.progreso.mayor(QString(), 100);
    inf.resultado = ResultadoRecuperacion::Ok;
    return inf;
}

} // namespace Respaldo
