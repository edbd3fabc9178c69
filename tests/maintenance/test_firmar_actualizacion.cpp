// The signing tool against the openssl command: each verifies what the other
// signed, and the check lists what the update would take.
#include "helper_respaldo.h"

#include <QProcess>
#include <QStandardPaths>

using namespace prueba;

namespace {

// Outcome of one child process: estado is its exit code when it exits normally, and -1 when it
// crashes or never finishes.
struct Salida {
    int estado = -1;
    QString texto;
};

// Runs programa with args and waits up to 20 seconds. On a timeout it returns the default Salida
// (estado -1, empty text), so a hung tool fails the ASSERT_EQ(..., 0) checks.
Salida Correr(const QString& programa, const QStringList& args)
{
    QProcess p;
    // Merging the channels puts whatever the tool writes to stderr into texto too, where the
    // contains() checks look.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForFinished(20000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

class FirmarActualizacion : public EscenarioRespaldo {
protected:
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        openssl = QStandardPaths::findExecutable("openssl");
        // Without openssl no keys can be made, so the whole fixture is skipped rather than failed.
        if (openssl.isEmpty()) GTEST_SKIP() << "sin openssl";
        // The tool is found under ORMELA_BINARY_DIR. If that variable is unset, the path becomes
        // "/firmar_actualizacion" and the next assertion stops the test.
        herramienta = qEnvironmentVariable("ORMELA_BINARY_DIR") + "/firmar_actualizacion";
        ASSERT_TRUE(QFileInfo(herramienta).isExecutable());
        // Each test gets a fresh Ed25519 pair: clave.pem signs, and pub.pem (its public half) is
        // passed to the tool with --clave-publica.
        ASSERT_EQ(Correr(openssl, {"genpkey", "-algorithm", "ed25519", "-out", EnActual("clave.pem")}).estado, 0);
        ASSERT_EQ(
            Correr(openssl, {"pkey", "-in", EnActual("clave.pem"), "-pubout", "-out", EnActual("pub.pem")}).estado, 0);
        CrearZip(EnActual("paquete.zip"), {{"tarvex", Contenido(1, 8), 32}, {"lib.so", "lib", 65568}});
    }

    QString openssl, herramienta;
};

TEST_F(FirmarActualizacion, VerifiesWhatOpensslSignedAndTheReverse)
{
    // -rawin signs the file's bytes directly, as Ed25519 needs, so the tool must verify the same
    // raw message.
    ASSERT_EQ(Correr(openssl,
                     {"pkeyutl", "-sign", "-rawin", "-inkey", EnActual("clave.pem"), "-in", EnActual("paquete.zip"),
                      "-out", EnActual("openssl.sig")})
                  .estado,
              0);
    const Salida v = Correr(
        herramienta,
        {"--verificar", "--clave-publica", EnActual("pub.pem"), EnActual("paquete.zip"), EnActual("openssl.sig")});
    EXPECT_EQ(v.estado, 0) << v.texto.toStdString();
    EXPECT_TRUE(v.texto.contains("Firma válida"));
    EXPECT_TRUE(v.texto.contains("toma     tarvex"));
    EXPECT_TRUE(v.texto.contains("toma     lib.so"));

    const Salida f = Correr(herramienta, {EnActual("clave.pem"), EnActual("paquete.zip")});
    ASSERT_EQ(f.estado, 0) << f.texto.toStdString();
    EXPECT_EQ(QFileInfo(EnActual("paquete.zip.sig")).size(), 64);
    const Salida o = Correr(openssl,
                            {"pkeyutl", "-verify", "-rawin", "-pubin", "-inkey", EnActual("pub.pem"), "-in",
                             EnActual("paquete.zip"), "-sigfile", EnActual("paquete.zip.sig")});
    EXPECT_EQ(o.estado, 0) << o.texto.toStdString();
}

TEST_F(FirmarActualizacion, FailsForAnotherKeyTheBuiltInKeyOrAMemberItWouldNotTake)
{
    ASSERT_EQ(Correr(herramienta, {EnActual("clave.pem"), EnActual("paquete.zip")}).estado, 0);
    // The package was signed with a key of the test, not the authority's.
    EXPECT_EQ(Correr(herramienta, {"--verificar", EnActual("paquete.zip"), EnActual("paquete.zip.sig")}).estado, 1);

    // "../fuera" and the member with attribute 33 give the two outcomes besides taking. The
    // signature is still valid, yet the exit status is 1.
    CrearZip(EnActual("otro.zip"), {{"tarvex", "x", 32}, {"../fuera", "x", 32}, {"leeme.txt", "x", 33}});
    ASSERT_EQ(Correr(herramienta, {EnActual("clave.pem"), EnActual("otro.zip")}).estado, 0);
    const Salida v =
        Correr(herramienta,
               {"--verificar", "--clave-publica", EnActual("pub.pem"), EnActual("otro.zip"), EnActual("otro.zip.sig")});
    EXPECT_EQ(v.estado, 1);
    EXPECT_TRUE(v.texto.contains("Firma válida"));
    EXPECT_TRUE(v.texto.contains("rechaza  ../fuera")) << v.texto.toStdString();
    EXPECT_TRUE(v.texto.contains("omite    leeme.txt"));

    // Missing arguments give 2, which keeps them apart from the 1 of a failed check.
    EXPECT_EQ(Correr(herramienta, {"--verificar"}).estado, 2);
}

} // namespace
