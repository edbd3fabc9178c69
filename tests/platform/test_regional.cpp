// The regional profile provider: replaceable by tests and by the setting, and
// visible through Utilidades, so that the start-up checks can fail.
#include "platform/Regional.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"

#include <gtest/gtest.h>

// The own profile, installed for as long as perfil lives, is what Utilidades reports: comma
// decimals, point thousands, slash dates, "3;0" groups and two decimals for numbers and money. Its
// short date pads day and month to two digits, so 5 October 1999 gives "05/10/1999".
TEST(Regional, PerfilPropio)
{
    Regional::Alcance perfil(Regional::Perfil::Propio());
    Utilidades u;
    EXPECT_EQ(u.SeparadorDecimal(), QStringLiteral(","));
    EXPECT_EQ(u.SeparadorMiles(), QStringLiteral("."));
    EXPECT_EQ(u.SeparadorFecha(), QStringLiteral("/"));
    EXPECT_EQ(u.GruposNumero(), QStringLiteral("3;0"));
    EXPECT_EQ(u.DecimalesNumero(), QStringLiteral("2"));
    EXPECT_EQ(u.GruposMoneda(), QStringLiteral("3;0"));
    EXPECT_EQ(u.DecimalesMoneda(), QStringLiteral("2"));
    EXPECT_EQ(VB::CStr(QDate(1999, 10, 5)), QStringLiteral("05/10/1999"));
}

// u is made before any profile is set, so these expectations hold only if Utilidades reads the
// profile at each call rather than keeping what was in force when it was built.
TEST(Regional, UnPerfilFijadoSeVeEnUtilidadesYSeRestaura)
{
    Utilidades u;
    {
        Regional::Perfil p;
        p.gruposNumero = QStringLiteral("3");
        p.decimalesMoneda = QStringLiteral("3");
        p.separadorDecimal = QStringLiteral(".");
        // Only three fields are changed, yet DecimalesNumero is still expected to be "2": a Perfil
        // built by default carries the own values in the fields left alone.
        Regional::Alcance malo(p);
        EXPECT_EQ(u.GruposNumero(), QStringLiteral("3"));
        EXPECT_EQ(u.DecimalesMoneda(), QStringLiteral("3"));
        EXPECT_EQ(u.SeparadorDecimal(), QStringLiteral("."));
        EXPECT_EQ(u.DecimalesNumero(), QStringLiteral("2"));
    }
    // The Alcance has already left scope; Restablecer is called on top of that, and the own "3;0"
    // must be what remains.
    Regional::Restablecer();
    EXPECT_EQ(u.GruposNumero(), QStringLiteral("3;0"));
}

TEST(Regional, ElAjusteReemplazaElPerfil)
{
    // The setting is a '|'-separated list of key=value pairs. It is read when Restablecer runs, so
    // Restablecer must follow qputenv for the change to show.
    qputenv("ORMELA_REGIONAL", "gruposnumero=3|decimalesmoneda=3|fechacorta=d/M/yyyy");
    Regional::Restablecer();
    Utilidades u;
    EXPECT_EQ(u.GruposNumero(), QStringLiteral("3"));
    EXPECT_EQ(u.DecimalesMoneda(), QStringLiteral("3"));
    EXPECT_EQ(u.GruposMoneda(), QStringLiteral("3;0")); // keys not named keep the own value
    // The short-date check of start-up: 5 October 1999 gives 9 characters.
    EXPECT_EQ(VB::CStr(QDate(1999, 10, 5)), QStringLiteral("5/10/1999"));
    // The variable is removed and Restablecer run again so that the replaced profile does not
    // carry into later tests.
    qunsetenv("ORMELA_REGIONAL");
    Regional::Restablecer();
    EXPECT_EQ(u.GruposNumero(), QStringLiteral("3;0"));
}

TEST(Regional, TextoDelAjuste)
{
    bool ok = true;
    // Known keys set their fields and leave ok true; ATexto writes a text that DesdeTexto reads
    // back into an equal Perfil, and ok may be left out. An unknown key ("color") or a piece with
    // no '=' makes ok false.
    Regional::Perfil p = Regional::Perfil::DesdeTexto(QStringLiteral("decimal=.|miles=,|fechacorta=MM/dd/yyyy"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.separadorDecimal, QStringLiteral("."));
    EXPECT_EQ(p.separadorMiles, QStringLiteral(","));
    EXPECT_EQ(Regional::Perfil::DesdeTexto(p.ATexto()), p);
    Regional::Perfil::DesdeTexto(QStringLiteral("decimal=.|color=rojo"), &ok);
    EXPECT_FALSE(ok);
    Regional::Perfil::DesdeTexto(QStringLiteral("sinigual"), &ok);
    EXPECT_FALSE(ok);
}

TEST(Regional, FechaCortaMesDiaSeLeeConElMismoPerfil)
{
    Regional::Perfil p;
    p.fechaCorta = QStringLiteral("MM/dd/yyyy");
    Regional::Alcance perfil(p);
    // With a month-first picture CStr writes "10/05/1999", and CDate must read that same text as 5
    // October, not 10 May: reading follows the profile's order.
    const QString t = VB::CStr(QDate(1999, 10, 5));
    EXPECT_EQ(t, QStringLiteral("10/05/1999"));
    EXPECT_EQ(VB::CDate(t), QDate(1999, 10, 5));

    // corto is made while perfil is still alive, and the later Alcance is the one in force; "yy"
    // writes 1999 as "99".
    p.fechaCorta = QStringLiteral("dd/MM/yy");
    Regional::Alcance corto(p);
    EXPECT_EQ(VB::CStr(QDate(1999, 10, 5)), QStringLiteral("05/10/99"));
}
