// A 200 MB file of junk in the register import: every line is refused, the
// panel keeps the first refusals and counts the rest, and the run's memory
// stays far below the file's size.
#include "helper_mensual.h"
#include "monthly/ImportacionRegistros.h"
#include "platform/AccesoDatos.h"
#include "support/BaseTemporal.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace ImportacionRegistros;

namespace {

long picoKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST_F(ConBaseTemporal, AJunkFileOf200MegabytesKeepsMemoryBounded)
{
#if defined(__SANITIZE_ADDRESS__)
    // The address checker keeps freed memory in quarantine and shadows every
    // byte: the peak it reports says nothing of the program's own.
    GTEST_SKIP() << "memory peak not meaningful under the address checker";
#endif
    AccesoDatos& d = base->Datos();
    const qlonglong sid =
        Mensual::Retorno(d, Mensual::Inscripcion(d, Mensual::Contribuyente(d), QDate(2002, 1, 10)), 11, 2003);
    const QString archivo = base->Carpeta() + QStringLiteral("/basura.txt");
    const qint64 tamano = 200LL * 1024 * 1024;
    {
        // Short refused lines (the most refusals per byte), bytes of no encoding,
        // and now and then a line over the length limit.
        QByteArray bloque;
        const QByteArray lineas[] = {"x\xff\t2e3\n", "(5)\n", "99/99/9999\t1\n", "\x01\x02\x03\n", "&H20\t\t\t\t\t\n"};
        for (int i = 0; bloque.size() < 1024 * 1024; ++i) bloque += lineas[i % 5];
        bloque += QByteArray(5000, 'z') + "\n";
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        while (f.size() < tamano) ASSERT_EQ(f.write(bloque), bloque.size());
    }
    const long antes = picoKb();
    const Resultado r =
        Importar(d, QStringLiteral("Retenciones"), sid, QStringLiteral("11"), QStringLiteral("2003"), archivo, {});
    const long crecimiento = picoKb() - antes;
    QFile::remove(archivo);
    EXPECT_TRUE(r.confirmado);
    EXPECT_EQ(r.insertados, 0);
    EXPECT_GT(r.rechazados, 10'000'000);
    EXPECT_EQ(qint64(r.avisos.size()), kAvisosMaximos);
    EXPECT_EQ(qint64(r.avisos.size()) + r.avisosOmitidos, r.rechazados);
    EXPECT_LT(crecimiento, 200 * 1024) << "the run grew by " << crecimiento / 1024 << " MB";
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Retenciones")), 0);
}

} // namespace
