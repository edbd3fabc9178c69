// The dial-up window: the platform's dialler has no phone book; a fake one
// drives the entries, the dialling, the states and the connection that starts
// the web update in the backup window.
#include "helper_respaldo.h"

#include "maintenance/Discador.h"
#include "maintenance/Frm_Backup.h"
#include "maintenance/Frm_Discador.h"
#include "platform/Dialogos.h"
#include "support/Captura.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace prueba;

// Lets the test framework print QString values in failure messages as quoted text instead of raw
// bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct EntradaGuia {
    QString nombre, telefono, usuario, clave, dominio;
};

// Dialler with a fixed phone book: it records each dial and hang-up instead of using a line, and
// connects only when a test calls Conectar.
class DiscadorFalso : public Discador {
public:
    using Discador::Discador;
    // The second entry has an empty domain, so choosing it shows that switching entries overwrites
    // a typed field even with an empty value.
    QList<EntradaGuia> guia = {{"Casa", "4444-1111", "ana", "secreto", "casa.local"},
                               {"Oficina", "555-2222", "ofi", "otra", ""}};
    QStringList discados; // "entry|number|user|password|domain" per dial
    int colgados = 0;
    bool conectado = false;

    int CantidadEntradas() const override { return guia.size(); }
    QString NombreEntrada(int i) const override { return guia.value(i).nombre; }
    // Keeps the name even when no entry matches, and then leaves the properties as they were. If
    // two entries shared a name, the last one would win.
    void FijarEntrada(const QString& nombre) override
    {
        entrada_ = nombre;
        for (const EntradaGuia& e : guia)
            if (e.nombre == nombre) {
                Telefono = e.telefono;
                Usuario = e.usuario;
                Clave = e.clave;
                Dominio = e.dominio;
            }
    }
    // Records the properties as they stand at the moment of dialling, so the test sees exactly
    // what the window copied into them from its fields.
    void Discar() override { discados << QStringList{entrada_, Telefono, Usuario, Clave, Dominio}.join('|'); }
    // Does not emit Disconnected: a test that wants the window to react to a dropped line emits it
    // by hand.
    void Colgar() override
    {
        ++colgados;
        conectado = false;
    }
    bool Conectado() const override { return conectado; }
    // The flag is set before the signal so that any slot asking Conectado() during Connected
    // already gets true.
    void Conectar()
    {
        conectado = true;
        emit Connected();
    }
};

class VentanaDiscador : public EscenarioRespaldo {
protected:
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        // Installs an empty end-of-program callback so that closing the backup window in a test
        // runs nothing; TearDown clears it again.
        Frm_Backup::FijarFinPrograma([] {});
        backup = std::make_unique<Frm_Backup>();
        backup->Form_Activate();
    }
    void TearDown() override
    {
        // The backup window and its dialler window go first, before the factory and callback they
        // were built with are cleared.
        backup.reset();
        Discador::FijarFabrica({});
        Frm_Backup::FijarFinPrograma({});
        EscenarioRespaldo::TearDown();
    }
    // Must run before the dial window is opened. falso stays null until the factory builds the
    // dialler, and the dialler is parented to padre, so Qt owns it.
    DiscadorFalso* ConFalso()
    {
        Discador::FijarFabrica([this](QObject* padre) { return falso = new DiscadorFalso(padre); });
        return nullptr;
    }

    std::unique_ptr<Frm_Backup> backup;
    DiscadorFalso* falso = nullptr;
};

TEST_F(VentanaDiscador, WithoutAPhoneBookItSaysSoAndCloses)
{
    EXPECT_TRUE(backup->Cmd_Discar->isEnabled());
    EXPECT_TRUE(backup->Cmd_ActualizarWeb->isEnabled());
    Dlg::Guion g;
    backup->Cmd_Discar->click();
    Frm_Discador* d = backup->VentanaDiscador();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QString("Discador Telefónico"));
    QCoreApplication::processEvents(); // the activation, where the window system gives one
    // Runs the activation by hand only when processing events gave none, so the message is raised
    // exactly once either way.
    if (g.Mensajes().isEmpty()) d->Form_Activate();
    EXPECT_EQ(g.Mensajes(), QStringList{"Ud. no tiene definido el acceso telefónico a redes..."});
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbCritical);
    EXPECT_FALSE(d->ActionButton->isEnabled());
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->Dialer1->Conectado());
    // The flag stays set even though the window hid itself after the message.
    EXPECT_TRUE(backup->DiscadorAbierto);

    // Closing the backup window asks nothing: no line was dialled.
    g.Olvidar();
    backup->close();
    EXPECT_EQ(g.Mensajes(), QStringList{});
}

TEST_F(VentanaDiscador, DialsTheTypedValuesShowsStatesAndStartsTheUpdateOnceConnected)
{
    ConFalso();
    Dlg::Guion g;
    backup->Cmd_Discar_Click();
    Frm_Discador* d = backup->VentanaDiscador();
    ASSERT_NE(falso, nullptr);
    d->Form_Activate();
    EXPECT_TRUE(g.Mensajes().isEmpty());
    ASSERT_EQ(d->PhoneEntry->count(), 2);
    EXPECT_EQ(d->PhoneEntry->item(1)->text(), QString("Oficina"));
    EXPECT_EQ(d->PhoneNumber->text(), QString("4444-1111"));
    EXPECT_EQ(d->Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d->Password->text(), QString("secreto"));

    // Another entry replaces what was typed.
    d->Username->setText("escrito");
    d->PhoneEntry->setCurrentRow(1);
    EXPECT_EQ(d->Username->text(), QString("ofi"));
    EXPECT_EQ(d->Domain->text(), QString());
    d->PhoneEntry->setCurrentRow(0);

    // The surrounding spaces check that the dialled number is trimmed while the field itself is
    // left as typed.
    d->PhoneNumber->setText("  4444-9999 ");
    ASSERT_EQ(d->ActionButton->text(), QString("Conectar"));
    d->ActionButton->click();
    EXPECT_EQ(falso->discados, QStringList{"Casa|4444-9999|ana|secreto|casa.local"});
    EXPECT_EQ(d->PhoneNumber->text(), QString("  4444-9999 "));
    EXPECT_FALSE(d->ActionButton->isEnabled());

    // 9 has no text of its own, so the status shows the bare number.
    emit falso->StateChanged(9);
    EXPECT_EQ(d->Lab_Status->text(), QString("Estado conexión: 9"));
    emit falso->StateChanged(2);
    EXPECT_EQ(d->Lab_Status->text(), QString("Estado conexión: LLamando"));
    GuardarCaptura(d, "frm_discador");

    // Connected: the window hides, "Discar" goes off and the update asks for
    // the server without a click.
    falso->Conectar();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->ActionButton->text(), QString("Desconectar"));
    EXPECT_TRUE(d->ActionButton->isEnabled());
    EXPECT_FALSE(backup->Cmd_Discar->isEnabled());
    ASSERT_FALSE(g.Preguntas().empty());
    EXPECT_EQ(g.Preguntas().front().texto, QString("Dirección del servidor WEB"));
    // The server question got no answer, so the update stops with the cancel message.
    EXPECT_EQ(g.Mensajes(), QStringList{"Conexión cancelada..."});
    backup->Form_Activate();
    EXPECT_FALSE(backup->Cmd_Discar->isEnabled());

    // "&Salir" leaves the line up; closing the backup window offers to hang up.
    d->Command1->click();
    EXPECT_EQ(falso->colgados, 0);
    g.Olvidar();
    g.Boton(Dlg::vbYes);
    backup->close();
    EXPECT_EQ(g.Mensajes(), QStringList{"Desea desconectarse de internet?"});
    // The style is the sum of the flags: Yes/No buttons, question icon and the second button as
    // default.
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbYesNo + Dlg::vbQuestion + Dlg::vbDefaultButton2);
    EXPECT_EQ(falso->colgados, 1);
}

TEST_F(VentanaDiscador, HangingUpAndADroppedLineGiveTheButtonBack)
{
    ConFalso();
    Dlg::Guion g;
    // An empty answer to the server question keeps the update, started on connect, from going any
    // further.
    g.Texto("");
    backup->Cmd_Discar_Click();
    Frm_Discador* d = backup->VentanaDiscador();
    d->Form_Activate();
    d->ActionButton->click();
    falso->Conectar();
    d->ActionButton->click(); // "Desconectar"
    EXPECT_EQ(falso->colgados, 1);
    EXPECT_FALSE(d->ActionButton->isEnabled());
    // Colgar never emits this signal, so the test emits it to act as the line dropping; only then
    // does the button return to "Conectar".
    emit falso->Disconnected();
    EXPECT_EQ(d->ActionButton->text(), QString("Conectar"));
    EXPECT_TRUE(d->ActionButton->isEnabled());
    // No line up at closing: no question.
    g.Olvidar();
    backup->close();
    EXPECT_TRUE(g.Mensajes().isEmpty());
}

TEST(EstadoConexion, Texts)
{
    // Known states map to fixed texts; any state not listed, including negative ones, is shown as
    // its number after the same prefix.
    const std::pair<int, const char*> casos[] = {
        {0, "Puerto Abierto"},
        {1, "Puerto Abierto"},
        {2, "LLamando"},
        {3, "Conectado"},
        {4, "Conectado"},
        {5, "Autorizando"},
        {14, "Autorizado"},
        {8192, "Conectado"},
        {8193, "Desconectado"},
        {6, "6"},
        {-1, "-1"},
    };
    for (const auto& [estado, texto] : casos)
        EXPECT_EQ(TextoEstadoConexion(estado), QString("Estado conexión: ") + texto) << estado;
}

} // namespace
