/*
 * Keeps the profile in force in two optional slots: one fixed by a test or an Alcance, and one
 * read lazily from the ORMELA_REGIONAL setting. Actual prefers the fixed one. DesdeTexto applies
 * "key=value" pairs over the default fields through Campo, and ATexto writes all nine keys back in
 * that same form. The rest sets the program's language: PrepararFechasDelSistema runs before the
 * application object and UsarIdiomaDelPrograma after it, and they share the saved LC_TIME through
 * file-scope state.
 */
#include "platform/Regional.h"

#include "platform/Entorno.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <clocale>
#include <optional>

namespace Regional {

namespace {
// A fixed profile always wins over the one read from the setting; the read one is cached until
// Restablecer.
std::optional<Perfil> fijo;
std::optional<Perfil> leido;

// The key is trimmed and lowercased before matching, so " Decimal " selects separadorDecimal; an
// unknown key gives nullptr, which the caller counts as an error.
QString* Campo(Perfil& p, const QString& clave)
{
    const QString k = clave.trimmed().toLower();
    if (k == u"decimal") return &p.separadorDecimal;
    if (k == u"miles") return &p.separadorMiles;
    if (k == u"separadorfecha") return &p.separadorFecha;
    if (k == u"fechacorta") return &p.fechaCorta;
    if (k == u"gruposnumero") return &p.gruposNumero;
    if (k == u"decimalesnumero") return &p.decimalesNumero;
    if (k == u"gruposmoneda") return &p.gruposMoneda;
    if (k == u"decimalesmoneda") return &p.decimalesMoneda;
    if (k == u"moneda") return &p.simboloMoneda;
    return nullptr;
}
}

Perfil Perfil::DesdeTexto(const QString& texto, bool* ok)
{
    Perfil p;
    bool bien = true;
    // Empty pieces, as in "a||b" or a trailing "|", are skipped and are not errors.
    const QStringList pares = texto.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& par : pares) {
        // The pair is split at its first "=", so "miles==" sets the grouping symbol to "=".
        const int igual = par.indexOf(QLatin1Char('='));
        if (igual < 0) {
            bien = false;
            continue;
        }
        // Values are taken as written: a blank may be a grouping symbol.
        if (QString* c = Campo(p, par.left(igual)))
            *c = par.mid(igual + 1);
        else
            bien = false;
    }
    if (ok) *ok = bien;
    return p;
}

QString Perfil::ATexto() const
{
    return QStringList{
        QStringLiteral("decimal=") + separadorDecimal,      QStringLiteral("miles=") + separadorMiles,
        QStringLiteral("separadorfecha=") + separadorFecha, QStringLiteral("fechacorta=") + fechaCorta,
        QStringLiteral("gruposnumero=") + gruposNumero,     QStringLiteral("decimalesnumero=") + decimalesNumero,
        QStringLiteral("gruposmoneda=") + gruposMoneda,     QStringLiteral("decimalesmoneda=") + decimalesMoneda,
        QStringLiteral("moneda=") + simboloMoneda,
    }
        .join(QLatin1Char('|'));
}

const Perfil& Actual()
{
    if (fijo) return *fijo;
    // Read once: a later change to the setting is seen only after Restablecer.
    if (!leido) leido = Perfil::DesdeTexto(Entorno::Ajuste("ORMELA_REGIONAL"));
    return *leido;
}

void Fijar(const Perfil& perfil) { fijo = perfil; }

void Restablecer()
{
    fijo.reset();
    leido.reset();
}

// Records whether a profile was fixed before, so the destructor restores that profile or clears
// the slot; nested scopes unwind in reverse order.
Alcance::Alcance(const Perfil& perfil) : anterior_(fijo.value_or(Perfil())), habiaFijo_(fijo.has_value())
{
    fijo = perfil;
}

Alcance::~Alcance()
{
    if (habiaFijo_)
        fijo = anterior_;
    else
        fijo.reset();
}

bool CargarTraduccionesQt()
{
    static QTranslator* instalada = nullptr;
    // After a failed load nothing is kept, so the next call tries again.
    if (instalada) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(Idioma(), QStringLiteral("qtbase"), QStringLiteral("_"), carpeta) &&
        !t->load(QStringLiteral("qtbase_es"), carpeta)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    instalada = t;
    return true;
}

QLocale Idioma() { return QLocale(QLocale::Spanish, QLocale::Argentina); }

namespace {
bool fechasPreparadas = false;
std::optional<QByteArray> lcTimeAnterior;
} // namespace

void PrepararFechasDelSistema()
{
    // Fixed first, so that the application object's own setlocale, which may
    // not find the Spanish locale installed, leaves the user's settings.
    std::setlocale(LC_ALL, "");
    // A set LC_ALL overrides LC_TIME anyway, so nothing is changed and the later restore is
    // skipped.
    if (!qEnvironmentVariableIsEmpty("LC_ALL")) return;
    if (qEnvironmentVariableIsSet("LC_TIME")) lcTimeAnterior = qgetenv("LC_TIME");
    // With the default language this gives "es_AR.UTF-8".
    qputenv("LC_TIME", Idioma().name().toLatin1() + ".UTF-8");
    fechasPreparadas = true;
}

bool UsarIdiomaDelPrograma()
{
    QLocale::setDefault(Idioma());
    if (fechasPreparadas) {
        // Read by now; programs started from here get the environment as it came.
        QLocale::system();
        // Restores the caller's LC_TIME, or removes it if it was not set before.
        if (lcTimeAnterior)
            qputenv("LC_TIME", *lcTimeAnterior);
        else
            qunsetenv("LC_TIME");
        // Cleared so that a second call restores nothing again.
        fechasPreparadas = false;
    }
    return CargarTraduccionesQt();
}

} // namespace Regional
