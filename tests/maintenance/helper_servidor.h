#pragma once
// A small HTTP server of the tests, on 127.0.0.1 only: it serves fixed answers
// by path, also to requests made to it as a proxy (absolute address in the
// request line), and can cut or hold a body. With a certificate it speaks TLS.
#include <QByteArray>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>

namespace prueba {

struct Respuesta {
    int estado = 200;
    QByteArray cuerpo;
    qint64 largoAnunciado = -1; // Content-Length sent; -1: the body's size
    qint64 cortarEn = -1; // bytes of the body sent before the connection is closed
    int pausaMs = 0; // after half the body, wait this long before the rest
};

class ServidorPrueba : public QTcpServer {
public:
    explicit ServidorPrueba(QObject* padre = nullptr);
    // Listens on 127.0.0.1, on a port the system gives.
    bool Iniciar();
    // TLS with this certificate and key for every connection.
    void UsarTls(const QSslCertificate& certificado, const QSslKey& clave);
    QString Direccion() const; // "127.0.0.1:<port>"

    QMap<QString, Respuesta> rutas; // by path; a missing path answers 404
    QStringList peticiones; // request lines as received
    int conexiones = 0;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void atender(QTcpSocket* s);
    bool tls_ = false;
    QSslCertificate certificado_;
    QSslKey clave_;
};

// ---- Keys and certificates made at run time (OpenSSL) --------------------

struct ParClaves {
    QByteArray privadaPem;
    QByteArray publicaPem;
    QByteArray publicaCruda; // 32 bytes
};
ParClaves NuevoParEd25519();

// A self-signed certificate for 127.0.0.1 and its key, as PEM.
void NuevoCertificado(QByteArray& certificadoPem, QByteArray& clavePem);

// A port nothing listens on (taken and given back at once).
quint16 PuertoLibre();

} // namespace prueba
