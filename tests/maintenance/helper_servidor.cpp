#include "helper_servidor.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace prueba {

ServidorPrueba::ServidorPrueba(QObject* padre) : QTcpServer(padre) {}

bool ServidorPrueba::Iniciar() { return listen(QHostAddress::LocalHost, 0); }

void ServidorPrueba::UsarTls(const QSslCertificate& certificado, const QSslKey& clave)
{
    tls_ = true;
    certificado_ = certificado;
    clave_ = clave;
}

QString ServidorPrueba::Direccion() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

void ServidorPrueba::incomingConnection(qintptr descriptor)
{
    ++conexiones;
    QTcpSocket* s = nullptr;
    if (tls_) {
        auto* ssl = new QSslSocket(this);
        ssl->setSocketDescriptor(descriptor);
        ssl->setLocalCertificate(certificado_);
        ssl->setPrivateKey(clave_);
        connect(ssl, &QSslSocket::sslErrors, ssl, [ssl](const QList<QSslError>&) { ssl->disconnectFromHost(); });
        ssl->startServerEncryption();
        s = ssl;
    } else {
        s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
    }
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QTcpSocket::readyRead, this, [this, s] { atender(s); });
}

void ServidorPrueba::atender(QTcpSocket* s)
{
    const QByteArray todo = s->property("leido").toByteArray() + s->readAll();
    s->setProperty("leido", todo);
    if (!todo.contains("\r\n\r\n") || s->property("atendido").toBool()) return;
    s->setProperty("atendido", true);

    const QByteArray linea = todo.left(todo.indexOf("\r\n"));
    peticiones << QString::fromLatin1(linea);
    QByteArray destino = linea.split(' ').value(1);
    if (destino.startsWith("http://") || destino.startsWith("https://")) {
        const int barra = destino.indexOf('/', destino.indexOf("//") + 2);
        destino = barra < 0 ? QByteArray("/") : destino.mid(barra);
    }
    const QString ruta = QString::fromLatin1(destino);
    Respuesta r;
    if (rutas.contains(ruta))
        r = rutas.value(ruta);
    else
        r.estado = 404, r.cuerpo = "no existe";

    const qint64 largo = r.largoAnunciado >= 0 ? r.largoAnunciado : r.cuerpo.size();
    QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(r.estado) + (r.estado == 200 ? " OK" : " Error") +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(largo) +
        "\r\nConnection: close\r\n\r\n";
    QByteArray cuerpo = r.cortarEn >= 0 ? r.cuerpo.left(r.cortarEn) : r.cuerpo;
    QPointer<QTcpSocket> p(s);
    auto cerrar = [p] {
        if (!p) return;
        if (p->bytesToWrite() == 0)
            p->disconnectFromHost();
        else
            connect(p, &QTcpSocket::bytesWritten, p, [p] {
                if (p->bytesToWrite() == 0) p->disconnectFromHost();
            });
    };
    if (r.pausaMs > 0) {
        const QByteArray mitad = cuerpo.left(cuerpo.size() / 2);
        const QByteArray resto = cuerpo.mid(cuerpo.size() / 2);
        s->write(cabecera + mitad);
        QTimer::singleShot(r.pausaMs, s, [p, resto, cerrar] {
            if (!p) return;
            p->write(resto);
            cerrar();
        });
        return;
    }
    s->write(cabecera + cuerpo);
    cerrar();
}

// ---- Keys -----------------------------------------------------------------

namespace {

QByteArray deBio(BIO* bio)
{
    char* datos = nullptr;
    const long n = BIO_get_mem_data(bio, &datos);
    QByteArray r(datos, static_cast<int>(n));
    BIO_free(bio);
    return r;
}

} // namespace

ParClaves NuevoParEd25519()
{
    ParClaves par;
    EVP_PKEY* k = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!k) return par;
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    par.privadaPem = deBio(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(b, k);
    par.publicaPem = deBio(b);
    unsigned char crudo[32];
    size_t largo = sizeof crudo;
    EVP_PKEY_get_raw_public_key(k, crudo, &largo);
    par.publicaCruda = QByteArray(reinterpret_cast<const char*>(crudo), static_cast<int>(largo));
    EVP_PKEY_free(k);
    return par;
}

void NuevoCertificado(QByteArray& certificadoPem, QByteArray& clavePem)
{
    EVP_PKEY* k = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, k);
    X509_NAME* nombre = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(x, nombre);
    X509_sign(x, k, EVP_sha256());
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, x);
    certificadoPem = deBio(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    clavePem = deBio(b);
    X509_free(x);
    EVP_PKEY_free(k);
}

quint16 PuertoLibre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

} // namespace prueba
