#pragma once
// The regional profile the program works under: decimal and grouping symbols,
// the date separator and the short date form, and the grouping and decimals
// of numbers and currency. The program keeps its own profile and does not read
// the operating system's; the setting ORMELA_REGIONAL (or a test) may replace
// it, so that the start-up checks are real checks a wrong profile fails.
//
// ORMELA_REGIONAL holds "key=value" pairs joined by "|"; keys not named keep
// the program's own value. Keys: decimal, miles, separadorfecha, fechacorta,
// gruposnumero, decimalesnumero, gruposmoneda, decimalesmoneda, moneda.
// Example: "decimal=.|miles=,|fechacorta=MM/dd/yyyy".
#include <QLocale>
#include <QString>

namespace Regional {

struct Perfil {
    QString separadorDecimal = QStringLiteral(",");
    QString separadorMiles = QStringLiteral(".");
    QString separadorFecha = QStringLiteral("/");
    // Short date picture as Windows writes it: d, dd, M, MM, yy, yyyy and literals.
    QString fechaCorta = QStringLiteral("dd/MM/yyyy");
    QString gruposNumero = QStringLiteral("3;0");
    QString decimalesNumero = QStringLiteral("2");
    QString gruposMoneda = QStringLiteral("3;0");
    QString decimalesMoneda = QStringLiteral("2");
    QString simboloMoneda = QStringLiteral("$");

    // The program's own profile.
    static Perfil Propio() { return Perfil(); }
    // The own profile with the pairs of a setting text applied; unknown keys
    // or pairs without "=" make *ok false (the known pairs still apply).
    static Perfil DesdeTexto(const QString& texto, bool* ok = nullptr);
    QString ATexto() const;

    bool operator==(const Perfil&) const = default;
};

// The profile in force: the one a test fixed, else the setting, else the own.
const Perfil& Actual();
// Fixes the profile in force (tests).
void Fijar(const Perfil& perfil);
// Back to the setting, read again, or the own profile.
void Restablecer();

// Qt's own texts (the print, page set-up, file and preview dialogs, the
// standard buttons) in the program's language: installs Qt's Spanish
// translation once, from Qt's translations folder. False when it is not there
// (the dialogs then speak English).
bool CargarTraduccionesQt();

// The program's language: Spanish of Argentina, the province's country.
QLocale Idioma();
// Called before the application object exists. Qt shows the dates of files
// (the modification column of the file dialogs, its own and those inside the
// print dialog) in the time format of the system, which it reads from the
// environment once, while the application object is made: the program's
// language goes there for that moment. The C library keeps the user's own
// settings. A forced LC_ALL is left as it is.
void PrepararFechasDelSistema();
// Called once the application object exists: the program's language becomes
// Qt's default locale (month and day names, Qt's own boxes), the environment
// is given back as it was, and Qt's Spanish translation is installed. The
// regional profile above is not touched: values keep following it.
bool UsarIdiomaDelPrograma();

// Fixes a profile for the life of the object and restores the previous one.
class Alcance {
public:
    explicit Alcance(const Perfil& perfil);
    ~Alcance();
    Alcance(const Alcance&) = delete;
    Alcance& operator=(const Alcance&) = delete;

private:
    Perfil anterior_;
    bool habiaFijo_;
};

} // namespace Regional
