// The web update through the real backup window: a package fetched from a
// server of the test on 127.0.0.1, checked against a key pair made here, and
// unpacked into the program folder, or refused with the folder untouched.
#include "helper_respaldo.h"
#include "helper_servidor.h"

#include "maintenance/ActualizacionWeb.h"
#include "maintenance/FirmaActualizacion.h"
#include "maintenance/Frm_Backup.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "support/Captura.h"
#include "support/DiscoLleno.h"
#include "support/FallasArchivo.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QSslSocket>
#include <QTimer>
#include <memory>

using namespace prueba;

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString Ruta = QString::fromLatin1(Actualizacion::RutaRemota);
const QString RutaFirma = Ruta + QStringLiteral(".sig");
const QString Finalizada = QStringLiteral("Descompresión finalizada...");
const QString Incompleta = QStringLiteral("Descompresión incompleta...");
const QString ErrorConexion = QStringLiteral("Error al conectar con el servidor WEB...");
const QString ErrorRecepcion = QStringLiteral("Error al recibir archivo...");
const QString SinFirma =
    QStringLiteral("La actualización recibida no tiene una firma válida.\r\nNo se modificó ningún archivo...");

// Every file under a folder with the hash of its bytes.
QMap<QString, QByteArray> Huellas(const QString& carpeta)
{
    QMap<QString, QByteArray> h;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        h.insert(QDir(carpeta).relativeFilePath(ruta),
                 QCryptographicHash::hash(Leer(ruta), QCryptographicHash::Sha256).toHex());
    }
    return h;
}

class ActualizacionWeb : public EscenarioRespaldo {
public:
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        // Only the proxy a test names; nothing of the machine's.
        for (const char* v :
             {"ORMELA_PROXY", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ORMELA_SERVIDOR_WEB"})
            qunsetenv(v);
        programa = QDir(Base()).filePath("programa");
        QDir().mkpath(programa);
        Entorno::FijarCarpetaPrograma(programa + "/");
        Escribir(EnPrograma("tarvex"), "programa viejo");
        QFile::setPermissions(EnPrograma("tarvex"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup);
        Escribir(EnPrograma("ayuda.hlp"), "ayuda");
        Escribir(EnPrograma("TarvexActualizacion.zip"), "paquete anterior");
        Escribir(EnActual("Ruduvuz.mdb"), Contenido(3, 8));

        par = NuevoParEd25519();
        ASSERT_EQ(par.publicaCruda.size(), 32);
        Firma::FijarClavePublica(par.publicaCruda);
        Actualizacion::FijarEsperas({2000, 1000});
        ASSERT_TRUE(servidor.Iniciar());
        Frm_Backup::FijarFinPrograma([] {});
        ventana = std::make_unique<Frm_Backup>();
        ventana->Form_Activate();
    }
    void TearDown() override
    {
        ventana.reset();
        Frm_Backup::FijarFinPrograma({});
        Firma::FijarClavePublica({});
        Actualizacion::FijarEsperas({});
        Entorno::FijarCarpetaPrograma({});
        qunsetenv("ORMELA_PROXY");
        EscenarioRespaldo::TearDown();
    }
    QString EnPrograma(const QString& n) const { return QDir(programa).filePath(n); }

    // A package of these entries, published with its signature.
    QByteArray Publicar(const std::vector<Entrada>& entradas, const QByteArray& clavePem = {})
    {
        const QString zip = QDir(Base()).filePath("publicado.zip");
        CrearZip(zip, entradas);
        const QByteArray datos = Leer(zip);
        servidor.rutas[Ruta] = {200, datos};
        servidor.rutas[RutaFirma] = {200, Firma::Firmar(datos, clavePem.isEmpty() ? par.privadaPem : clavePem)};
        return datos;
    }

    // Presses "Actualizar Web" answering the server prompt; further answers after it.
    QStringList Actualizar(const QString& direccion, Dlg::Guion& g)
    {
        g.Texto(direccion);
        ventana->Cmd_ActualizarWeb->click();
        return g.Mensajes();
    }

    void EsperarIntacto(const QMap<QString, QByteArray>& antes, const QMap<QString, QByteArray>& datosAntes)
    {
        EXPECT_EQ(Huellas(programa), antes);
        EXPECT_EQ(Huellas(Actual()), datosAntes);
        EXPECT_EQ(Leer(EnPrograma("TarvexActualizacion.zip")), QByteArray("paquete anterior"));
        EXPECT_TRUE(ventana->Cmd_ActualizarWeb->isEnabled());
        EXPECT_EQ(ventana->Lab_Web->text(), QString());
    }

    QString programa;
    ParClaves par;
    ServidorPrueba servidor;
    std::unique_ptr<Frm_Backup> ventana;
};

TEST_F(ActualizacionWeb, ASignedPackageReplacesAndAddsFilesInTheProgramFolderOnly)
{
    const QByteArray nuevoPrograma = Contenido(1, 40);
    const QByteArray nuevaBiblioteca = Contenido(2, 20);
    const QByteArray paquete = Publicar(
        {{"TARVEX", nuevoPrograma, 32}, {"libnueva.so", nuevaBiblioteca, 65568}, {"solo_lectura.txt", "x", 33}});
    servidor.rutas[Ruta].pausaMs = 300; // the download lasts long enough to be seen
    const auto datosAntes = Huellas(Actual());
    const auto permisos = QFile::permissions(EnPrograma("tarvex"));

    // Looked at once the first half has come and its progress is shown: the
    // server holds the rest back for its pause, whenever the download began.
    QString enCurso;
    bool botonDuranteDescarga = true;
    QTimer mirar;
    mirar.setInterval(10);
    QObject::connect(&mirar, &QTimer::timeout, ventana.get(), [&] {
        if (!ventana->Lab_Web->text().contains(" Kbytes de ")) return;
        mirar.stop();
        enCurso = ventana->Lab_Web->text();
        botonDuranteDescarga = ventana->Cmd_ActualizarWeb->isEnabled();
        GuardarCaptura(ventana.get(), "frm_backup_descargando");
    });
    mirar.start();
    ventana->show();
    Dlg::Guion g;
    g.Texto(servidor.Direccion()).Boton(Dlg::vbYes);
    ventana->Cmd_ActualizarWeb->click();

    ASSERT_EQ(g.Mensajes().size(), 2) << g.Mensajes().join(" | ").toStdString();
    EXPECT_TRUE(g.Mensajes().at(0).startsWith("Se está por sobreescribir el archivo "));
    EXPECT_TRUE(g.Mensajes().at(0).contains(EnPrograma("tarvex")));
    EXPECT_EQ(g.Mensajes().at(1), Finalizada);
    EXPECT_EQ(g.Preguntas().front().texto, QString("Dirección del servidor WEB"));
    EXPECT_FALSE(botonDuranteDescarga);
    EXPECT_TRUE(enCurso.contains(" Kbytes de ") && enCurso.endsWith(" bytes/seg")) << enCurso.toStdString();

    // The existing file keeps its name (case), its bytes are the package's.
    EXPECT_EQ(Leer(EnPrograma("tarvex")), nuevoPrograma);
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("TARVEX")) && !QFileInfo(EnPrograma("TARVEX")).isSymLink() &&
                 QDir(programa).entryList().contains("TARVEX"));
    EXPECT_EQ(QFile::permissions(EnPrograma("tarvex")), permisos);
    EXPECT_EQ(Leer(EnPrograma("libnueva.so")), nuevaBiblioteca);
    EXPECT_FALSE(QFileInfo(EnPrograma("libnueva.so")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("solo_lectura.txt")));
    EXPECT_EQ(Leer(EnPrograma("TarvexActualizacion.zip")), paquete);
    QStringList archivos = QDir(programa).entryList(QDir::Files);
    archivos.sort();
    EXPECT_EQ(archivos, (QStringList{"TarvexActualizacion.zip", "ayuda.hlp", "libnueva.so", "tarvex"}));
    EXPECT_EQ(Huellas(Actual()), datosAntes);
    EXPECT_EQ(ventana->Lab_Web->text(), QString());
    EXPECT_TRUE(ventana->Cmd_ActualizarWeb->isEnabled());
    EXPECT_EQ(servidor.peticiones, (QStringList{"GET " + Ruta + " HTTP/1.1", "GET " + RutaFirma + " HTTP/1.1"}));
}

struct CasoRechazo {
    const char* nombre;
    std::function<void(ActualizacionWeb&)> preparar;
    QStringList mensajes; // the last one is followed by its cause
    QString causa; // in the words of the program
};

TEST_F(ActualizacionWeb, ARefusedPackageChangesNothing)
{
    const auto bueno = [](ActualizacionWeb& t) {
        return t.Publicar({{"tarvex", Contenido(5, 30), 32}, {"nuevo.dat", "nuevo", 32}});
    };
    const auto nombre = [](const QString& n) {
        return CasoRechazo{nullptr,
                           [n](ActualizacionWeb& t) {
                               t.Publicar({{"tarvex", Contenido(5, 30), 32}, {n, "malo", 32}});
                           },
                           {"Archivo " + n + " no recuperado...", Incompleta},
                           n + ": nombre no admitido"};
    };
    std::vector<CasoRechazo> casos = {
        {"alterado",
         [&](ActualizacionWeb& t) {
             bueno(t);
             t.servidor.rutas[Ruta].cuerpo[100] = static_cast<char>(t.servidor.rutas[Ruta].cuerpo[100] ^ 1);
         },
         {SinFirma},
         "La firma no corresponde al archivo recibido"},
        {"otra clave",
         [](ActualizacionWeb& t) {
             t.Publicar({{"tarvex", "x", 32}}, NuevoParEd25519().privadaPem);
         },
         {SinFirma},
         "La firma no corresponde al archivo recibido"},
        {"sin firma",
         [&](ActualizacionWeb& t) {
             bueno(t);
             t.servidor.rutas.remove(RutaFirma);
         },
         {SinFirma},
         "El servidor respondió con el código HTTP 404"},
        {"firma corta",
         [&](ActualizacionWeb& t) {
             bueno(t);
             t.servidor.rutas[RutaFirma].cuerpo.chop(1);
         },
         {SinFirma},
         "La firma no corresponde al archivo recibido"},
        {"cortado",
         [&](ActualizacionWeb& t) {
             bueno(t);
             t.servidor.rutas[Ruta].cortarEn = t.servidor.rutas[Ruta].cuerpo.size() / 2;
         },
         {ErrorRecepcion},
         "El servidor cerró la conexión antes de terminar el envío"},
        {"anuncia más de 64 MiB",
         [&](ActualizacionWeb& t) {
             bueno(t);
             t.servidor.rutas[Ruta].largoAnunciado = Actualizacion::MaxPaquete + 1;
         },
         {ErrorRecepcion},
         "El archivo recibido supera los 67108864 bytes"},
        {"firmado pero no es un zip",
         [](ActualizacionWeb& t) {
             const QByteArray datos = "esto no es un zip";
             t.servidor.rutas[Ruta] = {200, datos};
             t.servidor.rutas[RutaFirma] = {200, Firma::Firmar(datos, t.par.privadaPem)};
         },
         {"Archivo dañado..."},
         "El archivo no es un archivo comprimido (zip)"},
        {"más de 200 miembros",
         [](ActualizacionWeb& t) {
             std::vector<Entrada> muchos;
             for (int i = 0; i <= Actualizacion::MaxMiembros; ++i) muchos.push_back({QString("f%1").arg(i), "x", 32});
             t.Publicar(muchos);
         },
         {Incompleta},
         "El archivo comprimido tiene 201 archivos, más de los 200 admitidos"},
        {"bomba",
         [](ActualizacionWeb& t) {
             t.Publicar({{"bomba", QByteArray(Actualizacion::MaxArchivo + 1, '\0'), 32}});
         },
         {Incompleta},
         "bomba: ocupa 67108865 bytes descomprimido, más de los 67108864 admitidos"},
    };
    for (const char* n : {"../x", "/tmp/x", "sub/x", "a\\b", "Ruduvuz.mdb", "..", "TarvexActualizacion.zip.sig"}) {
        CasoRechazo c = nombre(QString::fromUtf8(n));
        c.nombre = n;
        casos.push_back(c);
    }

    for (const CasoRechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        servidor.rutas.clear();
        c.preparar(*this);
        const auto antes = Huellas(programa);
        const auto datosAntes = Huellas(Actual());
        Dlg::Guion g;
        // The failure's own text, and why after it.
        QStringList esperados = c.mensajes;
        esperados.back() += QStringLiteral("\r\n") + c.causa;
        EXPECT_EQ(Actualizar(servidor.Direccion(), g), esperados);
        EsperarIntacto(antes, datosAntes);
    }
}

TEST_F(ActualizacionWeb, ConnectionFailuresSayWhichAndGiveTheButtonBack)
{
    const auto antes = Huellas(programa);
    const auto datosAntes = Huellas(Actual());
    {
        Dlg::Guion g;
        EXPECT_EQ(Actualizar(QString("127.0.0.1:%1").arg(PuertoLibre()), g),
                  QStringList{ErrorConexion + "\r\nEl servidor rechazó la conexión"});
    }
    {
        Dlg::Guion g; // nothing published: 404
        EXPECT_EQ(Actualizar("http://" + servidor.Direccion(), g),
                  QStringList{ErrorRecepcion + "\r\nEl servidor respondió con el código HTTP 404"});
    }
    {
        Dlg::Guion g; // the server answers nothing at all
        QTcpServer mudo; // takes the connection, never reads it
        ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
        EXPECT_EQ(Actualizar(QString("127.0.0.1:%1").arg(mudo.serverPort()), g).value(0),
                  ErrorConexion + "\r\nEl servidor no respondió");
    }
    {
        Dlg::Guion g; // the body stops half-way and nothing more comes
        Publicar({{"tarvex", Contenido(9, 30), 32}});
        servidor.rutas[Ruta].pausaMs = 5000;
        EXPECT_EQ(Actualizar(servidor.Direccion(), g),
                  QStringList{ErrorRecepcion + "\r\nEl servidor dejó de enviar datos"});
    }
    EsperarIntacto(antes, datosAntes);
}

TEST_F(ActualizacionWeb, TheClientsEventsGiveTheStatusLineItsTexts)
{
    QStringList textos;
    Actualizacion::EventosDescarga ev;
    ev.conectado = [&] { textos << "conectado"; };
    ev.desconectado = [&] { textos << "desconectado"; };
    ev.error = [&](int codigo, const QString& texto) { textos << QString("Error: %1 %2").arg(codigo).arg(texto); };
    const QUrl url = Actualizacion::UrlPaquete(QString("127.0.0.1:%1").arg(PuertoLibre()));
    const auto inf = Actualizacion::Descargar(url, QNetworkProxy(QNetworkProxy::NoProxy), programa, ev);
    EXPECT_EQ(inf.resultado, Actualizacion::ResultadoDescarga::ErrorConexion);
    ASSERT_EQ(textos.size(), 2) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos.at(0).startsWith(QString("Error: %1 ").arg(int(QNetworkReply::ConnectionRefusedError))))
        << textos.at(0).toStdString();
    EXPECT_EQ(textos.at(1), QString("desconectado"));
    EXPECT_FALSE(QFileInfo::exists(EnPrograma("TarvexActualizacion.zip.descarga")));
}

TEST_F(ActualizacionWeb, ABlankAddressCancelsWithoutARequest)
{
    Dlg::Guion g;
    EXPECT_EQ(Actualizar("   ", g), QStringList{"Conexión cancelada..."});
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbInformation);
    EXPECT_EQ(servidor.conexiones, 0);
    EXPECT_EQ(ventana->Lab_Web->text(), QString());
}

TEST_F(ActualizacionWeb, TheDefaultAddressComesFromTheSetting)
{
    qputenv("ORMELA_SERVIDOR_WEB", "actualizaciones.example");
    Dlg::Guion g;
    Actualizar("", g);
    qunsetenv("ORMELA_SERVIDOR_WEB");
    EXPECT_EQ(g.Preguntas().front().porDefecto, QString("actualizaciones.example"));
}

TEST_F(ActualizacionWeb, ASelfSignedCertificateIsRefused)
{
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "sin TLS";
    QByteArray cert, clave;
    NuevoCertificado(cert, clave);
    ServidorPrueba seguro;
    seguro.UsarTls(QSslCertificate(cert, QSsl::Pem), QSslKey(clave, QSsl::Ec, QSsl::Pem));
    ASSERT_TRUE(seguro.Iniciar());
    Publicar({{"tarvex", "x", 32}});
    seguro.rutas = servidor.rutas;
    const auto antes = Huellas(programa);
    Dlg::Guion g;
    EXPECT_EQ(Actualizar("https://" + seguro.Direccion(), g),
              QStringList{ErrorConexion + "\r\nNo se pudo establecer una conexión segura con el servidor"});
    EXPECT_EQ(seguro.conexiones, 1);
    EXPECT_TRUE(seguro.peticiones.isEmpty());
    EXPECT_EQ(Huellas(programa), antes);
}

TEST_F(ActualizacionWeb, TheProxyWrittenAsAnAddressIsUsedAndNamedWithoutCredentials)
{
    const QByteArray paquete = Publicar({{"nuevo.dat", "nuevo", 32}});
    qputenv("ORMELA_PROXY", ("http://usuario:secreta@" + servidor.Direccion() + "/").toUtf8());
    Dlg::Guion g;
    g.Boton(Dlg::vbOK);
    // The server named is never reached: the request goes to the proxy.
    const QStringList m = Actualizar("127.0.0.1:1", g);
    ASSERT_EQ(m.size(), 2) << m.join(" | ").toStdString();
    EXPECT_EQ(m.at(0), "Ud. está accediendo a internet a través de un servidor PROXY " + servidor.Direccion());
    EXPECT_EQ(g.Preguntas().front().estilo, Dlg::vbCritical);
    EXPECT_EQ(m.at(1), Finalizada);
    ASSERT_FALSE(servidor.peticiones.isEmpty());
    EXPECT_EQ(servidor.peticiones.first(), "GET http://127.0.0.1:1" + Ruta + " HTTP/1.1");
    EXPECT_EQ(Leer(EnPrograma("nuevo.dat")), QByteArray("nuevo"));
    EXPECT_EQ(Leer(EnPrograma("TarvexActualizacion.zip")), paquete);
}

TEST_F(ActualizacionWeb, AProxyWithoutHostIsAskedForAndItsAbsenceEndsTheUpdate)
{
    qputenv("ORMELA_PROXY", ":8080");
    Dlg::Guion g;
    g.Boton(Dlg::vbOK).Texto("");
    ventana->Cmd_ActualizarWeb->click();
    ASSERT_EQ(g.Preguntas().size(), 2u);
    EXPECT_EQ(g.Preguntas().at(1).texto, QString("Ingrese la dirección IP del Proxy"));
    EXPECT_EQ(servidor.conexiones, 0);
}

TEST(ReglasActualizacion, CapsCountTheInflatedBytesOfTheMembersTaken)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("p.zip");
    CrearZip(zip,
             {{"a", QByteArray(10, 'a'), 32},
              {"b", QByteArray(10, 'b'), 33},
              {"c", QByteArray(10, 'c'), 65568},
              {"d", QByteArray(10, 'd'), 32}});
    Respaldo::Criterio c = Actualizacion::CriterioActualizacion();
    c.maxTotal = 25; // "b" is not taken, so "d" is the one past the cap
    QList<Respaldo::Revision> r;
    ASSERT_TRUE(Respaldo::RevisarMiembros(zip, c, r));
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].veredicto, Respaldo::Veredicto::Toma);
    EXPECT_EQ(r[1].veredicto, Respaldo::Veredicto::Omite);
    EXPECT_EQ(r[2].veredicto, Respaldo::Veredicto::Toma);
    EXPECT_EQ(r[3].veredicto, Respaldo::Veredicto::Rechaza);
    EXPECT_FALSE(r[3].porNombre);
    c.maxTotal = 0;
    c.maxArchivo = 9;
    ASSERT_TRUE(Respaldo::RevisarMiembros(zip, c, r));
    EXPECT_EQ(r[0].veredicto, Respaldo::Veredicto::Rechaza);
    c.maxMiembros = 3;
    EXPECT_FALSE(Respaldo::RevisarMiembros(zip, c, r));

    for (const char* n : {"tarvex", "lib.so", "LEEME"}) EXPECT_TRUE(Actualizacion::NombreActualizable(n)) << n;
    for (const char* n : {"", ".", "..", ".oculto", "a/b", "a\\b", "c:x", "x.MDB", "x.mdb-journal",
                          "tarvexactualizacion.zip", "TarvexActualizacion.zip.descarga"})
        EXPECT_FALSE(Actualizacion::NombreActualizable(n)) << n;
}

TEST(ReglasActualizacion, ProgressLine)
{
    EXPECT_EQ(Actualizacion::TextoProgreso(30720, 2097152, 4),
              QString("30 Kbytes de 2.048Kbytes 4 seg 6.144 bytes/seg"));
    EXPECT_EQ(Actualizacion::TextoProgreso(153600, 1228800, 11),
              QString("150 Kbytes de 1.200Kbytes 11 seg 12.800 bytes/seg"));
    // During the first second the rate is what has come, divided by 1.
    EXPECT_EQ(Actualizacion::TextoProgreso(5000, 10000, 0), QString("5 Kbytes de 10Kbytes 0 seg 5.000 bytes/seg"));
    const QDateTime t0(QDate(2024, 5, 1), QTime(10, 0, 0, 900));
    EXPECT_EQ(Actualizacion::SegundosCruzados(t0, t0.addMSecs(200)), 1); // a boundary crossed
    EXPECT_EQ(Actualizacion::SegundosCruzados(t0, t0.addMSecs(50)), 0);
    EXPECT_EQ(Actualizacion::SegundosCruzados(t0, t0.addSecs(4)), 4);
}

TEST(ReglasActualizacion, ProxyAndServerAddresses)
{
    struct {
        const char* valor;
        const char* host;
        const char* puerto;
        const char* texto;
    } proxies[] = {
        {"proxy.local:3128", "proxy.local", "3128", "proxy.local:3128"},
        {"proxy.local", "proxy.local", "", "proxy.local"},
        {"http://proxy.local:3128/", "proxy.local", "3128", "proxy.local:3128"},
        {"http://u:clave@10.0.0.1:8000", "10.0.0.1", "8000", "10.0.0.1:8000"},
        {":8080", "", "8080", ":8080"},
    };
    for (const auto& p : proxies) {
        const auto r = Actualizacion::PartirProxy(p.valor);
        EXPECT_EQ(r.host, QString(p.host)) << p.valor;
        EXPECT_EQ(r.puerto, QString(p.puerto)) << p.valor;
        EXPECT_EQ(r.Texto(), QString(p.texto)) << p.valor;
        EXPECT_FALSE(r.Texto().contains("clave"));
    }
    EXPECT_EQ(Actualizacion::ProxyDeRed(Actualizacion::PartirProxy("proxy")).port(),
              Actualizacion::PuertoProxyPorDefecto);

    const QString ruta = QString::fromLatin1(Actualizacion::RutaRemota);
    EXPECT_EQ(Actualizacion::UrlPaquete("servidor.gob").toString(), "http://servidor.gob" + ruta);
    EXPECT_EQ(Actualizacion::UrlPaquete(" 10.1.2.3:8080 ").toString(), "http://10.1.2.3:8080" + ruta);
    EXPECT_EQ(Actualizacion::UrlPaquete("HTTPS://servidor.gob/otra/cosa").toString(), "https://servidor.gob" + ruta);
    EXPECT_FALSE(Actualizacion::UrlPaquete("ftp://servidor.gob").isValid());
    EXPECT_FALSE(Actualizacion::UrlPaquete("http://").isValid());
}

} // namespace

// The download faulted from outside: a program folder where nothing can be
// made, one whose disk fills half-way, a file-size limit met half-way, a
// program folder that is not there. "Error al recibir archivo..." and why,
// and the program's files as they were.
TEST_F(ActualizacionWeb, UnaDescargaQueNoSePuedeEscribirDiceLaCausa)
{
    DiscoLleno disco(1024);
    if (!disco.Valido() || !disco.EsTmpfs()) GTEST_SKIP() << disco.Motivo().toStdString();
    Publicar({{"tarvex", Contenido(5, 60), 32}});
    const QString enDisco = disco.Carpeta() + "/";
    Escribir(enDisco + "tarvex", "programa viejo");
    Escribir(enDisco + "TarvexActualizacion.zip", "paquete anterior");
    enum Falla { SoloLectura, Lleno, Limite, Falta };
    const struct {
        const char* nombre;
        Falla falla;
        QString carpeta;
        QString causa;
    } casos[] = {
        {"carpeta de sólo lectura", SoloLectura, programa + "/",
         "No se puede crear " + QDir::toNativeSeparators(EnPrograma("TarvexActualizacion.zip.descarga")) +
             ": No tiene permiso para usar el archivo o la carpeta"},
        {"disco lleno", Lleno, enDisco, "El disco está lleno"},
        {"límite de tamaño", Limite, programa + "/", "El archivo supera el tamaño que el disco permite"},
        {"carpeta inexistente", Falta, Base() + "/no-existe/",
         "No se puede crear " + QDir::toNativeSeparators(Base() + "/no-existe/TarvexActualizacion.zip.descarga") +
             ": El archivo o la carpeta no existe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entorno::FijarCarpetaPrograma(c.carpeta);
        const auto antes = Huellas(c.carpeta);
        Dlg::Guion g;
        QStringList mensajes;
        {
            std::unique_ptr<CarpetaSoloLectura> ro;
            std::unique_ptr<LimiteTamano> tope;
            if (c.falla == SoloLectura) ro = std::make_unique<CarpetaSoloLectura>(programa);
            if (c.falla == Lleno) {
                Escribir(enDisco + "hueco", QByteArray(16 * 1024, 'h'));
                disco.Llenar();
                QFile::remove(enDisco + "hueco");
            }
            if (c.falla == Limite) tope = std::make_unique<LimiteTamano>(16 * 1024);
            mensajes = Actualizar(servidor.Direccion(), g);
        }
        disco.Vaciar();
        EXPECT_EQ(mensajes, QStringList{ErrorRecepcion + "\r\n" + c.causa});
        EXPECT_EQ(Huellas(c.carpeta), antes);
        EXPECT_TRUE(ventana->Cmd_ActualizarWeb->isEnabled());
    }
}
