#pragma once
// The web update without any window: the address of the package, the proxy,
// the download with its signature check, the progress line and the unpacking
// into the program folder. Frm_Backup asks the questions and shows the
// messages; everything here only reports what happened.
#include "maintenance/ArchivoRespaldo.h"

#include <QDateTime>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>
#include <functional>

namespace Actualizacion {

inline constexpr const char* RutaRemota = "/Aplicativos/Tarvex/ActualizaWeb/ActualTarvex.zip";
inline constexpr const char* NombrePaquete = "TarvexActualizacion.zip";
inline constexpr const char* SufijoDescarga = ".descarga";
inline constexpr const char* SufijoFirma = ".sig";

// Attributes a member of the package is taken with: the archive bit alone, or
// with the flag some zip writers add (65568 = 0x10020).
inline constexpr quint32 AtributoArchivoAlterno = 65568;

inline constexpr qint64 MiB = 1024 * 1024;
inline constexpr qint64 MaxPaquete = 64 * MiB;
inline constexpr int MaxMiembros = 200;
inline constexpr qint64 MaxArchivo = 64 * MiB;
inline constexpr qint64 MaxTotal = 256 * MiB;

// "30 Kbytes de 2.048Kbytes 4 seg 6.144 bytes/seg": each quotient without
// decimals, grouped as the regional settings say.
QString TextoProgreso(qint64 recibidos, qint64 total, qint64 segundos);
// Whole-second boundaries crossed from `desde` to `hasta`.
qint64 SegundosCruzados(const QDateTime& desde, const QDateTime& hasta);

// The proxy setting split into host and port. A value written as an address
// ("http://user:pass@host:port/") is first reduced to "host:port"; then the
// host is what comes before the first ":" and the port what follows it.
struct Proxy {
    QString host;
    QString puerto;
    QString usuario; // used for the connection, never shown
    QString clave; // used for the connection, never shown
    // What the user is told: "host:port" (or "host"), never the credentials.
    QString Texto() const;
};
Proxy PartirProxy(const QString& valor);
// The client's proxy; an empty or unreadable port gives PuertoProxyPorDefecto.
inline constexpr quint16 PuertoProxyPorDefecto = 8080;
QNetworkProxy ProxyDeRed(const Proxy& p);

// The package's address from the answer to "Dirección del servidor WEB": a
// host, "host:port" or an address with "http://" or "https://"; no scheme is
// plain HTTP. The path is always RutaRemota. Invalid when no host can be read.
QUrl UrlPaquete(const QString& respuesta);

// What the update may write: a bare name (no "/", "\", ":", "." or ".."), not
// a database, not the package, its signature or a file of the download.
bool NombreActualizable(const QString& nombre);
// Attribute exactly 32 or 65568, the names above, and the caps.
Respaldo::Criterio CriterioActualizacion();

// ---- Download ---------------------------------------------------------------

// Time-outs of a request: until the server's answer begins, and between two
// pieces of the body. Tests shorten them; 0 goes back to the defaults.
struct Esperas {
    int respuestaMs = 30000;
    int inactividadMs = 30000;
};
void FijarEsperas(const Esperas& e);
Esperas EsperasActuales();

enum class ResultadoDescarga {
    Ok, // the package is complete and its signature verifies
    ErrorConexion, // no HTTP answer: unknown host, refused, time-out, TLS failure
    ErrorRecepcion, // an answer other than 200, a cut, stalled or too large body
    FirmaInvalida, // the signature is missing, not 64 bytes or does not verify
};

struct EventosDescarga {
    std::function<void()> conectado; // the server answered
    std::function<void()> desconectado; // the transfer is over
    std::function<void(int codigo, const QString& texto)> error;
    std::function<void(qint64 recibidos, qint64 total)> progreso;
};

struct InformeDescarga {
    ResultadoDescarga resultado = ResultadoDescarga::ErrorConexion;
    QString descarga; // the verified package, "<carpeta>/TarvexActualizacion.zip.descarga"
    QString detalle;
};

// Fetches the package and then its signature (the same address plus ".sig"),
// waiting in a local event loop that leaves out user input. The package is
// written as "TarvexActualizacion.zip.descarga" in `carpeta`; whatever fails
// removes it, so only a complete, verified download is left there.
InformeDescarga Descargar(const QUrl& url, const QNetworkProxy& proxy, const QString& carpeta,
                          const EventosDescarga& eventos);

// ---- Unpacking --------------------------------------------------------------

// Unpacks a verified download into `carpeta` through the restore's
// extraction (CriterioActualizacion). When the files are in place (or every
// replacement was declined) the download becomes "TarvexActualizacion.zip";
// otherwise it is removed and an earlier package stays as it was.
Respaldo::InformeRecuperacion Instalar(const QString& descarga, const QString& carpeta,
                                       const Respaldo::AvisosRecuperacion& avisos);

} // namespace Actualizacion
