// Signs a program update and checks a signed one.
//
//   firmar_actualizacion CLAVE.pem PAQUETE.zip
//       writes PAQUETE.zip.sig: the Ed25519 signature (64 bytes) of the package
//       made with the private key CLAVE.pem.
//   firmar_actualizacion --verificar [--clave-publica PUB.pem] PAQUETE.zip FIRMA.sig
//       checks the signature with the key built into the program (or PUB.pem)
//       and lists what the update would do with each member. Exit status 0 only
//       when the signature verifies and every member would be taken.
#include "maintenance/ActualizacionWeb.h"
#include "maintenance/ArchivoRespaldo.h"
#include "maintenance/FirmaActualizacion.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// Both helpers append a newline and convert to the local 8-bit encoding; decir goes to stdout and
// quejarse to stderr, so messages and results can be redirected separately.
void decir(const QString& t) { std::fputs((t + QLatin1Char('\n')).toLocal8Bit().constData(), stdout); }
void quejarse(const QString& t) { std::fputs((t + QLatin1Char('\n')).toLocal8Bit().constData(), stderr); }

bool leer(const QString& ruta, QByteArray& datos, qint64 maximo)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        quejarse(QStringLiteral("No se puede leer ") + ruta + QStringLiteral(": ") + f.errorString());
        return false;
    }
    // Asks for one byte more than the limit so an oversized file is caught rather than silently
    // cut. For example, with maximo 1024 a 2000-byte file yields 1025 bytes and is refused. An
    // empty file passes with size 0.
    datos = f.read(maximo + 1);
    if (datos.size() > maximo) {
        quejarse(ruta + QStringLiteral(": más de %1 bytes").arg(maximo));
        return false;
    }
    return true;
}

int uso()
{
    quejarse(QStringLiteral("Uso: firmar_actualizacion CLAVE.pem PAQUETE.zip\n"
                            "     firmar_actualizacion --verificar [--clave-publica PUB.pem] PAQUETE.zip FIRMA.sig"));
    return 2;
}

int firmar(const QString& clave, const QString& paquete)
{
    QByteArray pem, datos;
    // The key is capped at 64 KiB and the package at Actualizacion::MaxPaquete. Because of the
    // short-circuit, the package is not read when the key cannot be.
    if (!leer(clave, pem, 64 * 1024) || !leer(paquete, datos, Actualizacion::MaxPaquete)) return 1;
    QString error;
    const QByteArray firma = Firma::Firmar(datos, pem, &error);
    // An empty result is the failure signal from Firma::Firmar, which then fills error with the
    // reason.
    if (firma.isEmpty()) {
        quejarse(error);
        return 1;
    }
    // The output name is the package path plus ".sig", and any earlier file with that name is
    // truncated. A short write or a failed flush is treated the same as an open failure.
    QFile sal(paquete + QStringLiteral(".sig"));
    if (!sal.open(QIODevice::WriteOnly | QIODevice::Truncate) || sal.write(firma) != firma.size() || !sal.flush()) {
        quejarse(QStringLiteral("No se puede escribir ") + sal.fileName() + QStringLiteral(": ") + sal.errorString());
        return 1;
    }
    decir(QStringLiteral("Firma escrita en ") + sal.fileName());
    return 0;
}

int verificar(const QString& clavePublica, const QString& paquete, const QString& archivoFirma)
{
    QByteArray clave;
    // Without --clave-publica the key stays empty and is handed to Firma::Verificar unchanged. A
    // given PEM must yield a non-empty key or the run stops.
    if (!clavePublica.isEmpty()) {
        QByteArray pem;
        if (!leer(clavePublica, pem, 64 * 1024)) return 1;
        clave = Firma::ClavePublicaDePem(pem);
        if (clave.isEmpty()) {
            quejarse(clavePublica + QStringLiteral(": no es una clave Ed25519"));
            return 1;
        }
    }
    QByteArray datos, firma;
    // A signature file over 1024 bytes is refused before any check.
    if (!leer(paquete, datos, Actualizacion::MaxPaquete) || !leer(archivoFirma, firma, 1024)) return 1;
    const bool firmaValida = Firma::Verificar(datos, firma, clave);
    decir(firmaValida ? QStringLiteral("Firma válida") : QStringLiteral("Firma NO válida"));

    // Members are reviewed even when the signature failed, so the listing is always printed and
    // the exit status combines both results.
    QList<Respaldo::Revision> revision;
    QString motivo;
    if (!Respaldo::RevisarMiembros(paquete, Actualizacion::CriterioActualizacion(), revision, &motivo)) {
        decir(QStringLiteral("Paquete rechazado: ") + motivo);
        return 1;
    }
    bool todos = true;
    for (const Respaldo::Revision& r : revision) {
        QString linea;
        switch (r.veredicto) {
        case Respaldo::Veredicto::Toma:
            linea = QStringLiteral("toma     ");
            break;
        case Respaldo::Veredicto::Omite:
            linea = QStringLiteral("omite    ");
            todos = false;
            break;
        case Respaldo::Veredicto::Rechaza:
            linea = QStringLiteral("rechaza  ");
            todos = false;
            break;
        }
        linea += r.miembro.nombre +
            QStringLiteral("  (atributo %1, %2 bytes)").arg(r.miembro.atributo).arg(r.miembro.tamano);
        if (r.veredicto != Respaldo::Veredicto::Toma) linea += QStringLiteral(": ") + r.motivo;
        decir(linea);
    }
    return firmaValida && todos ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so args holds only the user's arguments.
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--verificar")) {
        args.removeFirst();
        QString clavePublica;
        if (args.value(0) == QLatin1String("--clave-publica")) {
            // Guards args.at(1) when --clave-publica is the last argument. The option is only
            // recognised right after --verificar.
            if (args.size() < 2) return uso();
            clavePublica = args.at(1);
            args = args.mid(2);
        }
        if (args.size() != 2) return uso();
        return verificar(clavePublica, args.at(0), args.at(1));
    }
    // A first argument starting with "--" is refused, so a misspelled option is not taken as a key
    // path.
    if (args.size() != 2 || args.at(0).startsWith(QLatin1String("--"))) return uso();
    return firmar(args.at(0), args.at(1));
}
