#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "shell/Esquema.h"
#include "support/SqliteCrudo.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <zip.h>

namespace prueba {

void CrearZip(const QString& ruta, const std::vector<Entrada>& entradas)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const Entrada& e : entradas) {
        // libzip reads the buffer at zip_close and frees it then.
        auto* copia = static_cast<char*>(malloc(static_cast<size_t>(e.datos.size()) + 1));
        memcpy(copia, e.datos.constData(), static_cast<size_t>(e.datos.size()));
        zip_source_t* src = zip_source_buffer(za, copia, static_cast<zip_uint64_t>(e.datos.size()), 1);
        ASSERT_NE(src, nullptr);
        const QByteArray nombre = e.nombre.toUtf8();
        zip_int64_t idx = zip_file_add(za, nombre.constData(), src, ZIP_FL_ENC_GUESS);
        ASSERT_GE(idx, 0) << zip_strerror(za);
        const auto i = static_cast<zip_uint64_t>(idx);
        zip_set_file_compression(za, i, e.sinComprimir ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_DOS, e.atributo);
    }
    ASSERT_EQ(zip_close(za), 0);
}

QByteArray BaseDelPrograma(const QString& clave)
{
    static QHash<QString, QByteArray> hechas;
    const QString k = clave.isEmpty() ? ClaveBase() : clave;
    if (!hechas.contains(k)) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("base.mdb"));
        QString error;
        EXPECT_TRUE(Esquema::CrearBase(ruta, k, &error)) << error.toStdString();
        hechas.insert(k, Leer(ruta));
    }
    return hechas.value(k);
}

QByteArray BaseModificada(const QByteArray& sql)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("base.mdb"));
    Escribir(ruta, BaseDelPrograma());
    {
        SqliteCrudo db(ruta);
        EXPECT_TRUE(db.Ejecutar(QString::fromUtf8(sql))) << db.Error().toStdString() << " " << sql.constData();
    }
    return Leer(ruta);
}

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
    return f.readAll();
}

void Escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(datos);
}

QByteArray Contenido(int semilla, int kb)
{
    QByteArray b;
    quint32 x = 2463534242u + static_cast<quint32>(semilla) * 7919u;
    for (int i = 0; i < kb * 1024; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b.append(static_cast<char>((i % 7 == 0) ? (x & 0xFF) : ('A' + (x % 4))));
    }
    return b;
}

QStringList Listado(const QString& carpeta)
{
    QStringList r;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

void EscenarioRespaldo::SetUp()
{
    ASSERT_TRUE(base_.isValid());
    QDir(base_.path()).mkpath("actual");
    QDir(base_.path()).mkpath("A");
    QDir(base_.path()).mkpath("B");
    anterior_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Actual()));
    qunsetenv("ORMELA_DRIVE_A");
    qunsetenv("ORMELA_DRIVE_B");
    Respaldo::FijarMedidorEspacio({});
}

void EscenarioRespaldo::TearDown()
{
    QDir::setCurrent(anterior_);
    qunsetenv("ORMELA_DRIVE_A");
    qunsetenv("ORMELA_DRIVE_B");
    Respaldo::FijarMedidorEspacio({});
}

void EscenarioRespaldo::Unidad(char letra, const QString& carpeta)
{
    const QByteArray nombre = QByteArray("ORMELA_DRIVE_") + letra;
    if (carpeta.isEmpty())
        qunsetenv(nombre.constData());
    else
        qputenv(nombre.constData(), QFile::encodeName(carpeta));
}

} // namespace prueba
