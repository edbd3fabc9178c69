#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "shell/Esquema.h"
#include "platform/AccesoDatos.h"
#include "support/SqliteCrudo.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileInfo>
#include <QThread>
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

QByteArray BaseReescrita(const QString& objeto, const QString& de, const QString& a)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("base.mdb"));
    Escribir(ruta, BaseDelPrograma());
    {
        SqliteCrudo db(ruta);
        const QString condicion = QStringLiteral(" WHERE name = ") + SqlTexto(objeto);
        QString sql = db.Valor(QStringLiteral("SELECT sql FROM sqlite_master") + condicion).toString();
        EXPECT_TRUE(sql.contains(de)) << objeto.toStdString() << ": " << de.toStdString();
        sql.replace(de, a);
        EXPECT_TRUE(db.Ejecutar(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = ") +
                                SqlTexto(sql) + condicion + QStringLiteral("; PRAGMA writable_schema = OFF")))
            << db.Error().toStdString();
    }
    return Leer(ruta);
}

QByteArray BaseAnterior()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("base.mdb"));
    Escribir(ruta, BaseDelPrograma());
    {
        SqliteCrudo db(ruta);
        EXPECT_TRUE(db.Ejecutar("PRAGMA writable_schema = ON; "
                                "UPDATE sqlite_master SET sql = replace(sql, '\"Act_Exento\" INTEGER DEFAULT 0', "
                                "'\"Act_Exento\" BIT DEFAULT 0') WHERE type = 'table'; "
                                "PRAGMA writable_schema = OFF; "
                                "DROP INDEX IX_AgRet_Fecha; DROP INDEX IX_AgPer_Fecha; DROP INDEX IX_AgRet_DDJJ; "
                                "DROP INDEX IX_AgPer_DDJJ; DROP INDEX IX_Form_ARP_DDJJ; "
                                "CREATE INDEX IF NOT EXISTS IX_AgRet_Contribuyente ON Form_AgentRetencion "
                                "(AgRet_Contribuyente, AgRet_CUIT, AgRet_IBrutos); "
                                "CREATE INDEX IF NOT EXISTS IX_AgPer_Contribuyente ON Form_AgentPercepcion "
                                "(AgPer_Contribuyente, AgPer_CUIT, AgPer_IBrutos); "
                                "CREATE INDEX IF NOT EXISTS IX_Percepciones_Agente ON Percepciones (Per_NumAgenteRet)"))
            << db.Error().toStdString();
        EXPECT_EQ(db.Contar("sqlite_master", "sql LIKE '%\"Act_Exento\" BIT DEFAULT 0%'"), 4);
    }
    return Leer(ruta);
}

QString ProgramaConstruido::Ruta() { return qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA"); }

bool ProgramaConstruido::Disponible() { return QFileInfo(Ruta()).isExecutable(); }

ProgramaConstruido::~ProgramaConstruido() { Terminar(); }

void ProgramaConstruido::Iniciar(const QString& carpeta)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORMELA_ECO_DIALOGOS"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), casa_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa_.path());
    env.remove(QStringLiteral("ORMELA_DRIVE_A"));
    env.remove(QStringLiteral("ORMELA_DRIVE_B"));
    programa_.setProcessEnvironment(env);
    programa_.setWorkingDirectory(carpeta);
    programa_.setProcessChannelMode(QProcess::MergedChannels);
    programa_.start(Ruta(), {});
    EXPECT_TRUE(programa_.waitForStarted(90000)) << programa_.errorString().toStdString();
}

QString ProgramaConstruido::Salida()
{
    // Without an event loop the pipe is read only when asked.
    if (Corriendo()) programa_.waitForReadyRead(0);
    salida_ += programa_.readAll();
    return QString::fromUtf8(salida_);
}

QStringList ProgramaConstruido::Cajas()
{
    QStringList cajas;
    for (const QString& linea : Salida().split(QLatin1Char('\n')))
        if (linea.startsWith(QStringLiteral("MsgBox|"))) cajas << linea.section(QLatin1Char('|'), 2);
    return cajas;
}

bool ProgramaConstruido::Corriendo() const { return programa_.state() != QProcess::NotRunning; }

void ProgramaConstruido::Terminar()
{
    if (!Corriendo()) return;
    programa_.kill();
    programa_.waitForFinished(30000);
}

bool EsperarHasta(const std::function<bool()>& listo, int ms)
{
    QDeadlineTimer plazo(ms);
    while (!listo()) {
        if (plazo.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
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
    // A file held by another connection is waited for a moment, not the program's 20 s.
    Respaldo::FijarEspera(kEsperaArchivo);
}

void EscenarioRespaldo::TearDown()
{
    QDir::setCurrent(anterior_);
    qunsetenv("ORMELA_DRIVE_A");
    qunsetenv("ORMELA_DRIVE_B");
    Respaldo::FijarMedidorEspacio({});
    Respaldo::FijarEspera(0);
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
