// Library versions, proxy and connection state read at start and by the
// maintenance window.
#include "shell/Registro.h"

#include <gtest/gtest.h>
#include <QtGlobal>

using namespace MiModulo;

// Each (id, required version) pair from ControlesRequeridos must give an empty message against
// what is installed, and upper-casing both the id and the version must still give an empty one.
TEST(VerificaVersion, LibraryOfTheBuiltVersionGivesNothing)
{
    for (const auto& [id, requerida] : ControlesRequeridos()) {
        EXPECT_EQ(VerificaVersion(id, requerida), QString()) << qPrintable(id);
        // Capitals do not count.
        EXPECT_EQ(VerificaVersion(id.toUpper(), requerida.toUpper()), QString()) << qPrintable(id);
    }
}

// The six ids in this exact order: a control added, dropped or moved fails here.
TEST(VerificaVersion, CoversTheStandInsOfTheControls)
{
    QStringList ids;
    for (const auto& c : ControlesRequeridos()) ids << c.first;
    EXPECT_EQ(ids, (QStringList{"Qt6Widgets", "Qt6PrintSupport", "Qt6Network", "zint", "libzip", "SQLCipher"}));
}

TEST(VerificaVersion, OtherVersionNamesInstalledRequiredAndFile)
{
    const QString instalada = VersionInstalada("Qt6Widgets");
    EXPECT_EQ(instalada, QString::fromLatin1(qVersion()));
    const QString archivo = ArchivoInstalado("Qt6Widgets");
    EXPECT_TRUE(archivo.contains("Qt6Widgets")) << qPrintable(archivo);

    EXPECT_EQ(VerificaVersion("Qt6Widgets", "6.0.0.252"),
              "La versión de Qt6Widgets es " + instalada +
                  " y debería ser 6.0.0.252\r\n"
                  "El archivo utilizado es " +
                  archivo + "\r\n\r\n\r\n");

    const QString zint = ArchivoInstalado("zint");
    EXPECT_TRUE(zint.contains("zint")) << qPrintable(zint);
    EXPECT_TRUE(ArchivoInstalado("SQLCipher").contains("sqlcipher")) << qPrintable(ArchivoInstalado("SQLCipher"));
}

// An id that is not among the controls puts "(no está instalada)" both where the version goes and
// where the file goes.
TEST(VerificaVersion, UnknownLibraryIsNotInstalled)
{
    EXPECT_EQ(VerificaVersion("TrueOleDBGrid60.TDBGrid", "6.0.0.253"),
              "La versión de TrueOleDBGrid60.TDBGrid es (no está instalada) y debería ser 6.0.0.253\r\n"
              "El archivo utilizado es (no está instalada)\r\n\r\n\r\n");
}

// Clears ORMELA_PROXY and http_proxy before each test, so each one starts with no proxy, and puts
// http_proxy back afterwards as it was found.
class Proxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        guardado_ = qgetenv("http_proxy");
        habiaHttp_ = qEnvironmentVariableIsSet("http_proxy");
        qunsetenv("ORMELA_PROXY");
        qunsetenv("http_proxy");
    }
    void TearDown() override
    {
        qunsetenv("ORMELA_PROXY");
        // habiaHttp_ tells an unset http_proxy from one set to empty, which the saved bytes alone
        // cannot.
        if (habiaHttp_)
            qputenv("http_proxy", guardado_);
        else
            qunsetenv("http_proxy");
    }
    QByteArray guardado_;
    bool habiaHttp_ = false;
};

// With neither variable set there is no proxy. http_proxy alone gives its value, ORMELA_PROXY
// overrides it, and ConexionProxy follows whether LeerProxy returned anything.
TEST_F(Proxy, SettingWinsOverEnvironmentAndBlanksMeanNone)
{
    EXPECT_EQ(LeerProxy(), QString());
    EXPECT_FALSE(ConexionProxy());

    qputenv("http_proxy", "http://cache.tesca:3128");
    EXPECT_EQ(LeerProxy(), "http://cache.tesca:3128");
    EXPECT_TRUE(ConexionProxy());

    qputenv("ORMELA_PROXY", "proxy.local:8080");
    EXPECT_EQ(LeerProxy(), "proxy.local:8080");

    // A value of blanks only is no proxy, even with http_proxy set.
    qputenv("ORMELA_PROXY", "   ");
    EXPECT_EQ(LeerProxy(), QString());
    EXPECT_FALSE(ConexionProxy());
}

TEST(ConexionModem, NeverDialUp) { EXPECT_FALSE(ConexionModem()); }
