// Re-scrambling of plain declaration files made by other programs.
#include "agents/ReencriptarExterno.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "shell/MiModulo.h"
#include "support/DiscoLleno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ReencriptarExterno;

namespace {

TEST(LeerItems, DelimitedRead)
{
    struct Caso {
        QByteArray entrada;
        QStringList items;
    };
    // As the last two cases show, a comma at a line's end gives an empty item, and a bare LF also
    // ends a line. Empty input gives no items.
    const Caso casos[] = {
        {"abc   \r\ndef \r\n", {"abc   ", "def "}}, // trailing blanks stay
        {"uno,dos\r\n", {"uno", "dos"}}, // a comma splits a line
        {"   x\r\n", {"x"}}, // leading blanks go
        {"\"q,r\"  \r\n", {"q,r"}}, // quotes dropped, their comma kept
        {"a\r\n\r\nb", {"a", "", "b"}}, // an empty line is an empty item; no CR LF at the end
        {"a,\r\nb\n", {"a", "", "b"}},
        {"", {}},
    };
    // The input bytes go into the failure message, so a failing case names its own row.
    for (const Caso& c : casos) EXPECT_EQ(LeerItems(c.entrada), c.items) << c.entrada.toStdString();
}

// Each test gets a fresh temporary folder as MiModulo's path, so the generated files land in its
// archive folder. TearDown clears the path and the random source so that no later test inherits
// them.
class Reencriptar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The archive folder is asked for only after MiPath is set, so the folder made here lies
        // inside the temporary one.
        MiModulo::MiPath = dir.path() + QStringLiteral("/");
        QDir().mkpath(MiModulo::CarpetaArchivos());
    }
    void TearDown() override
    {
        MiModulo::MiPath.clear();
        Entorno::FijarRnd({});
    }
    // Writes the bytes exactly as given into externo.txt and returns that path for the dialog
    // script to hand out. The file is closed when `f` is destroyed at return, before the caller
    // uses the path.
    QString Plano(const QByteArray& contenido)
    {
        const QString ruta = dir.path() + QStringLiteral("/externo.txt");
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }
    // Reads a generated file and returns its lines unscrambled with the form number. It returns a
    // single marker item instead when the file is missing or a line lacks its CR, so the
    // comparison fails with a readable value.
    QStringList Lineas(const QString& nombre, const QString& clave)
    {
        QFile f(MiModulo::CarpetaArchivos() + nombre);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
        QList<QByteArray> partes = f.readAll().split('\n');
        // A final CR LF leaves an empty last piece after splitting on LF. Dropping it keeps that
        // piece from being taken as a line without CR.
        if (partes.last().isEmpty()) partes.removeLast();
        QStringList r;
        for (QByteArray p : partes) {
            if (!p.endsWith('\r')) return {QStringLiteral("<no CR LF>")};
            p.chop(1);
            r << MiModulo::Desenmascara(Cp1252::Decodificar(p), clave);
        }
        return r;
    }
    QTemporaryDir dir;
};

TEST_F(Reencriptar, PlainIB16ComesBackWithItsBlanks)
{
    // The header is 28 digits padded with 42 blanks to 70 characters. The first data line ends in
    // a blank and the second in '-', so the round trip must keep trailing blanks and signs.
    const QByteArray cabecera = "1234100123451000000000123450" + QByteArray(42, ' ');
    const QByteArray d1 = "12341001234529012345670120123456786000012305030303500000000000000437 ";
    const QByteArray d2 = "1234100123452000000000000000000000000000770000000123450000000000001250-";
    // With the draw fixed at 0.5 the form number comes out as "5000000". The AP02 test shows that
    // 0.0 gives "0000001".
    Entorno::FijarRnd([] { return 0.5; });
    Dlg::Guion guion;
    guion.Archivo(Plano(cabecera + "\r\n" + d1 + "\r\n" + d2 + "\r\n"));
    QString numero = QStringLiteral("antes");
    EXPECT_TRUE(Encriptar(Tipo::IB16, numero));
    EXPECT_EQ(numero, "5000000");
    EXPECT_EQ(Lineas("IB16_5000000.txt", numero),
              (QStringList{QString::fromLatin1(cabecera), QString::fromLatin1(d1), QString::fromLatin1(d2)}));
    ASSERT_GE(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].tipo, "AbrirArchivo");
    EXPECT_EQ(guion.Preguntas()[0].titulo, "Encriptar IB16");
    EXPECT_EQ(guion.Preguntas()[0].contextoAyuda, 1180);
    EXPECT_TRUE(guion.Mensajes().first().startsWith("Por favor ingrese el disquette")); // the copy is offered
}

TEST_F(Reencriptar, CommaSplitsAndAP02Spelling)
{
    Entorno::FijarRnd([] { return 0.0; });
    Dlg::Guion guion;
    guion.Archivo(Plano("uno,dos\r\n"));
    QString numero;
    EXPECT_TRUE(Encriptar(Tipo::AP02, numero));
    EXPECT_EQ(numero, "0000001");
    // AP02 is spelled "Ap02" in both the file name and the dialog title, unlike IB16.
    EXPECT_EQ(Lineas("Ap02_0000001.txt", numero), (QStringList{"uno", "dos"}));
    EXPECT_EQ(guion.Preguntas()[0].titulo, "Encriptar Ap02");
}

TEST_F(Reencriptar, CancelChangesNothing)
{
    Dlg::Guion guion;
    // An empty path stands for the user cancelling the open-file dialog. Encriptar returns false,
    // leaves `numero` untouched, writes nothing and asks no other question.
    guion.Archivo(QString());
    QString numero = QStringLiteral("1111111");
    EXPECT_FALSE(Encriptar(Tipo::IB16, numero));
    EXPECT_EQ(numero, "1111111");
    EXPECT_TRUE(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(guion.Preguntas().size(), 1u);
}

TEST_F(Reencriptar, TakenNumberIsDrawnAgain)
{
    QFile ocupado(MiModulo::CarpetaArchivos() + "IB16_5000000.txt");
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.write("de otra declaracion\r\n");
    ocupado.close();
    int llamada = 0;
    // The first draw, 0.5, hits the existing IB16_5000000.txt. The second draw, 0.0, gives
    // 0000001, and the other return's file keeps its bytes.
    Entorno::FijarRnd([&llamada] { return llamada++ == 0 ? 0.5 : 0.0; });
    Dlg::Guion guion;
    guion.Archivo(Plano("x\r\n"));
    QString numero;
    EXPECT_TRUE(Encriptar(Tipo::IB16, numero));
    EXPECT_EQ(numero, "0000001");
    QFile f(MiModulo::CarpetaArchivos() + "IB16_5000000.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("de otra declaracion\r\n"));
}

TEST_F(Reencriptar, FullDiskLeavesNoFileAndOffersNoCopy)
{
    DiscoLleno disco;
    // The test is skipped where no small disk can be set up on this machine.
    if (!disco.Valido()) GTEST_SKIP() << disco.Motivo().toStdString();
    const QString externo = Plano(QByteArray(2000, 'x') + "\r\n");
    // The source file was written into the temporary folder first. Only the archive folder moves
    // onto the small disk, so the reading succeeds and the writing fails.
    MiModulo::MiPath = disco.Carpeta() + QStringLiteral("/");
    ASSERT_TRUE(QDir().mkpath(MiModulo::CarpetaArchivos()));
    QFile otro(MiModulo::CarpetaArchivos() + "IB16_1234567.txt");
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.write("de otra declaracion\r\n");
    otro.close();
    Entorno::FijarRnd([] { return 0.5; });
    // The disk is filled after the other return's file is written, so only the new file lacks
    // space.
    disco.Llenar();
    Dlg::Guion guion;
    guion.Archivo(externo);
    QString numero;
    EXPECT_FALSE(Encriptar(Tipo::IB16, numero));
    disco.Vaciar();
    const QStringList m = guion.Mensajes();
    // A single message shows that the failure report replaces the offer to copy to a diskette.
    ASSERT_EQ(m.size(), 1) << m.join("|").toStdString(); // no copy offered
    EXPECT_TRUE(m[0].startsWith("No se generó el archivo IB16_5000000.txt")) << m[0].toStdString();
    EXPECT_TRUE(m[0].contains("No se pudo escribir el archivo")) << m[0].toStdString();
    EXPECT_TRUE(m[0].contains(disco.Causa())) << m[0].toStdString();
    // Only the earlier file remains: nothing of IB16_5000000.txt is left behind.
    EXPECT_EQ(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files), QStringList{"IB16_1234567.txt"});
    ASSERT_TRUE(otro.open(QIODevice::ReadOnly));
    EXPECT_EQ(otro.readAll(), QByteArray("de otra declaracion\r\n"));
}

} // namespace
