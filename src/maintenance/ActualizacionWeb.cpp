#include "maintenance/ActualizacionWeb.h"

#include "maintenance/FirmaActualizacion.h"
#include "platform/ArchivoSeguro.h"
#include "platform/VB.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Actualizacion {

namespace {

Esperas& esperas()
{
    static Esperas e;
    return e;
}

QString sinDecimales(double x) { return VB::Format(x, QStringLiteral("#,##0")); }

} // namespace

QString TextoProgreso(qint64 recibidos, qint64 total, qint64 segundos)
{
    if (total < 0) total = 0;
    if (segundos < 0) segundos = 0;
    return sinDecimales(recibidos / 1024.0) + QStringLiteral(" Kbytes de ") + sinDecimales(total / 1024.0) +
        QStringLiteral("Kbytes ") + QString::number(segundos) + QStringLiteral(" seg ") +
        sinDecimales(static_cast<double>(recibidos) / static_cast<double>(segundos + 1)) + QStringLiteral(" bytes/seg");
}

qint64 SegundosCruzados(const QDateTime& desde, const QDateTime& hasta)
{
    if (!desde.isValid() || !hasta.isValid()) return 0;
    // Boundaries of whole seconds, as a clock that shows seconds counts them.
    const auto segundo = [](const QDateTime& t) {
        const qint64 ms = t.toMSecsSinceEpoch();
        return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    };
    return segundo(hasta) - segundo(desde);
}

// ---- Proxy ------------------------------------------------------------------

QString Proxy::Texto() const { return puerto.isEmpty() ? host : host + QLatin1Char(':') + puerto; }

Proxy PartirProxy(const QString& valor)
{
    QString texto = valor.trimmed();
    Proxy p;
    // "http://user:pass@host:port/" names the proxy as an address: without this
    // the split at ":" would take "http" for the host.
    const int esquema = texto.indexOf(QStringLiteral("://"));
    if (esquema >= 0) {
        texto = texto.mid(esquema + 3);
        const int barra = texto.indexOf(QLatin1Char('/'));
        if (barra >= 0) texto = texto.left(barra);
    }
    const int arroba = texto.lastIndexOf(QLatin1Char('@'));
    if (arroba >= 0) {
        const QString credenciales = texto.left(arroba);
        texto = texto.mid(arroba + 1);
        const int dos = credenciales.indexOf(QLatin1Char(':'));
        p.usuario = QUrl::fromPercentEncoding(credenciales.left(dos < 0 ? credenciales.size() : dos).toUtf8());
        if (dos >= 0) p.clave = QUrl::fromPercentEncoding(credenciales.mid(dos + 1).toUtf8());
    }
    const int dos = texto.indexOf(QLatin1Char(':'));
    p.host = dos < 0 ? texto : texto.left(dos);
    p.puerto = dos < 0 ? QString() : texto.mid(dos + 1);
    return p;
}

QNetworkProxy ProxyDeRed(const Proxy& p)
{
    bool ok = false;
    const uint puerto = p.puerto.trimmed().toUInt(&ok);
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, p.host.trimmed(),
                        ok && puerto > 0 && puerto < 65536 ? static_cast<quint16>(puerto) : PuertoProxyPorDefecto);
    if (!p.usuario.isEmpty()) {
        proxy.setUser(p.usuario);
        proxy.setPassword(p.clave);
    }
    return proxy;
}

// ---- Address and names --------------------------------------------------------

QUrl UrlPaquete(const QString& respuesta)
{
    QString texto = respuesta.trimmed();
    if (!texto.contains(QStringLiteral("://"))) texto = QStringLiteral("http://") + texto;
    QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return {};
    url.setScheme(esquema);
    url.setUserInfo(QString());
    url.setPath(QString::fromLatin1(RutaRemota));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool NombreActualizable(const QString& nombre)
{
    if (nombre.isEmpty() || nombre.startsWith(QLatin1Char('.'))) return false;
    for (QChar c : nombre)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32) return false;
    const QString n = nombre.toLower();
    const QString paquete = QString::fromLatin1(NombrePaquete).toLower();
    if (n.endsWith(QLatin1String(".mdb")) || n.contains(QLatin1String(".mdb-"))) return false;
    if (n.startsWith(paquete)) return false; // the package, its signature, the download
    return true;
}

Respaldo::Criterio CriterioActualizacion()
{
    Respaldo::Criterio c;
    c.atributoAceptado = [](quint32 a) { return a == Respaldo::AtributoArchivo || a == AtributoArchivoAlterno; };
    c.nombreAceptado = NombreActualizable;
    c.rechazoAnulaTodo = true;
    c.sufijoTemporal = QStringLiteral(".actualizando");
    c.maxMiembros = MaxMiembros;
    c.maxArchivo = MaxArchivo;
    c.maxTotal = MaxTotal;
    // The program's files are no databases (their names are refused above),
    // and a running program cannot be opened for writing to be locked.
    c.bloquearReemplazados = false;
    return c;
}

// ---- Download ---------------------------------------------------------------

void FijarEsperas(const Esperas& e)
{
    esperas() = e;
    if (esperas().respuestaMs <= 0) esperas().respuestaMs = Esperas{}.respuestaMs;
    if (esperas().inactividadMs <= 0) esperas().inactividadMs = Esperas{}.inactividadMs;
}

Esperas EsperasActuales() { return esperas(); }

namespace {

struct Bajada {
    bool respondio = false; // an HTTP status arrived
    int estado = 0;
    bool bien = false; // status 200, the whole body, nothing left out
    QString detalle;
};

// The network's failure in the program's words (Qt's own text for the rare ones).
QString MotivoRed(const QNetworkReply& r)
{
    switch (r.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("El servidor rechazó la conexión");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("El servidor cerró la conexión antes de terminar el envío");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("No se encontró el servidor");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Se agotó el tiempo de espera");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("No se pudo establecer una conexión segura con el servidor");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("La red no está disponible");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("No se pudo conectar a través del servidor PROXY");
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("El servidor PROXY pide usuario y clave");
    default:
        return r.errorString();
    }
}

// Where the body goes, piece by piece; false (with the cause) when it cannot take one.
using Escritor = std::function<bool(const QByteArray& parte, QString* motivo)>;

// One GET into `destino`, waited on here; at most `maximo` bytes are taken.
Bajada bajar(QNetworkAccessManager& red, const QUrl& url, const Escritor& destino, qint64 maximo,
             const EventosDescarga& ev)
{
    Bajada b;
    QNetworkRequest pedido(url);
    // A redirection could lead anywhere: it is an answer other than 200.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* r = red.get(pedido);
    QEventLoop bucle;
    QTimer reloj;
    reloj.setSingleShot(true);
    bool excedido = false, estancado = false, escritura = false;
    qint64 recibidos = 0;
    const auto cortar = [&] {
        if (r->isRunning()) r->abort();
    };
    QObject::connect(&reloj, &QTimer::timeout, r, [&] {
        estancado = true;
        b.detalle = b.respondio ? QStringLiteral("El servidor dejó de enviar datos")
                                : QStringLiteral("El servidor no respondió");
        cortar();
    });
    // The answer's status, the first time it can be read (headers, body or
    // progress may come first).
    const auto alResponder = [&] {
        const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!estado.isValid() || b.respondio) return;
        b.respondio = true;
        b.estado = estado.toInt();
        reloj.start(esperas().inactividadMs);
        if (ev.conectado) ev.conectado();
        const QVariant largo = r->header(QNetworkRequest::ContentLengthHeader);
        if (b.estado == 200 && largo.isValid() && largo.toLongLong() > maximo) {
            excedido = true;
            cortar();
        }
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, alResponder);
    QObject::connect(r, &QIODevice::readyRead, r, [&] {
        alResponder();
        const QByteArray parte = r->readAll();
        if (b.estado != 200 || excedido) return;
        reloj.start(esperas().inactividadMs);
        if (recibidos + parte.size() > maximo) {
            excedido = true;
            cortar();
            return;
        }
        if (!destino(parte, &b.detalle)) {
            escritura = true;
            cortar();
            return;
        }
        recibidos += parte.size();
        // Every piece counts: the reply's own progress signal skips some.
        if (ev.progreso) {
            const QVariant largo = r->header(QNetworkRequest::ContentLengthHeader);
            ev.progreso(recibidos, largo.isValid() ? largo.toLongLong() : 0);
        }
    });
    QObject::connect(r, &QNetworkReply::errorOccurred, r, [&](QNetworkReply::NetworkError codigo) {
        if (ev.error) ev.error(static_cast<int>(codigo), r->errorString());
    });
    QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    reloj.start(esperas().respuestaMs);
    // The window repaints meanwhile; no click starts anything else.
    if (!r->isFinished()) bucle.exec(QEventLoop::ExcludeUserInputEvents);
    reloj.stop();

    if (!b.respondio) {
        const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (estado.isValid()) {
            b.respondio = true;
            b.estado = estado.toInt();
        }
    }
    if (r->bytesAvailable() > 0 && b.estado == 200 && !excedido) {
        const QByteArray resto = r->readAll();
        if (recibidos + resto.size() > maximo)
            excedido = true;
        else if (destino(resto, &b.detalle))
            recibidos += resto.size();
        else
            escritura = true;
    }
    const QVariant largo = r->header(QNetworkRequest::ContentLengthHeader);
    const bool completo = !largo.isValid() || largo.toLongLong() == recibidos;
    b.bien = b.respondio && b.estado == 200 && r->error() == QNetworkReply::NoError && !excedido && !estancado &&
        !escritura && completo;
    if (b.detalle.isEmpty()) {
        if (excedido)
            b.detalle = QStringLiteral("El archivo recibido supera los %1 bytes").arg(maximo);
        else if (b.respondio && b.estado != 200)
            b.detalle = QStringLiteral("El servidor respondió con el código HTTP %1").arg(b.estado);
        else if (r->error() != QNetworkReply::NoError)
            b.detalle = MotivoRed(*r);
        else if (!completo)
            b.detalle = QStringLiteral("Se recibieron %1 de %2 bytes").arg(recibidos).arg(largo.toLongLong());
    }
    r->deleteLater();
    if (ev.desconectado) ev.desconectado();
    return b;
}

} // namespace

InformeDescarga Descargar(const QUrl& url, const QNetworkProxy& proxy, const QString& carpeta,
                          const EventosDescarga& eventos)
{
    InformeDescarga inf;
    const QString descarga =
        QDir(carpeta).absoluteFilePath(QString::fromLatin1(NombrePaquete) + QString::fromLatin1(SufijoDescarga));
    QNetworkAccessManager red;
    red.setProxy(proxy);
    red.setAutoDeleteReplies(false);
    red.setStrictTransportSecurityEnabled(false);

    // A fresh file of our own, whatever held the name.
    QFile archivo;
    if (!ArchivoSeguro::CrearNuevo(archivo, descarga, &inf.detalle)) {
        inf.resultado = ResultadoDescarga::ErrorRecepcion;
        return inf;
    }
    const Bajada paquete = bajar(
        red, url,
        [&archivo](const QByteArray& parte, QString* motivo) {
            return ArchivoSeguro::Escribir(archivo, parte.constData(), parte.size(), motivo);
        },
        MaxPaquete, eventos);
    inf.detalle = paquete.detalle;
    // On the disk whole, or the download failed: a full disk may tell only now.
    const bool escrito = paquete.bien ? ArchivoSeguro::Cerrar(archivo, &inf.detalle) : (archivo.close(), false);
    if (!paquete.bien || !escrito) {
        QFile::remove(descarga);
        inf.resultado = paquete.respondio ? ResultadoDescarga::ErrorRecepcion : ResultadoDescarga::ErrorConexion;
        return inf;
    }

    QUrl urlFirma = url;
    urlFirma.setPath(url.path() + QString::fromLatin1(SufijoFirma));
    QByteArray firma;
    const Bajada bajadaFirma = bajar(
        red, urlFirma,
        [&firma](const QByteArray& parte, QString*) {
            firma += parte;
            return true;
        },
        Firma::LargoFirma, {});

    // The signature is checked on the bytes as they lie in the file.
    QFile leido;
    QByteArray datos;
    if (ArchivoSeguro::AbrirRegular(leido, descarga, &inf.detalle)) datos = leido.read(MaxPaquete + 1);
    leido.close();
    if (!bajadaFirma.bien || !Firma::Verificar(datos, firma)) {
        QFile::remove(descarga);
        inf.resultado = ResultadoDescarga::FirmaInvalida;
        inf.detalle = bajadaFirma.bien ? QStringLiteral("La firma no corresponde al archivo recibido")
                                       : bajadaFirma.detalle;
        return inf;
    }
    inf.resultado = ResultadoDescarga::Ok;
    inf.descarga = descarga;
    return inf;
}

// ---- Unpacking --------------------------------------------------------------

Respaldo::InformeRecuperacion Instalar(const QString& descarga, const QString& carpeta,
                                       const Respaldo::AvisosRecuperacion& avisos)
{
    Respaldo::InformeRecuperacion inf = Respaldo::Recuperar(descarga, carpeta, avisos, CriterioActualizacion());
    const bool aplicado = inf.resultado == Respaldo::ResultadoRecuperacion::Ok ||
        inf.resultado == Respaldo::ResultadoRecuperacion::Rechazada ||
        inf.resultado == Respaldo::ResultadoRecuperacion::NadaQueRecuperar;
    if (aplicado &&
        ArchivoSeguro::Renombrar(descarga, QDir(carpeta).absoluteFilePath(QString::fromLatin1(NombrePaquete))))
        return inf;
    QFile::remove(descarga);
    return inf;
}

} // namespace Actualizacion
