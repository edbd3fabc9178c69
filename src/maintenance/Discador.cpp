/*
 * Creates the dial-up connection object and names its states. Crear uses the factory set by
 * FijarFabrica when there is one, otherwise a built-in Discador with no entries that never dials
 * or connects. TextoEstadoConexion prefixes a state code's text with "Estado conexión: ".
 */
#include "maintenance/Discador.h"

namespace {

// No phone book here: nothing to list, nothing dialled, never connected.
class DiscadorSistema : public Discador {
public:
    using Discador::Discador;
    int CantidadEntradas() const override { return 0; }
    QString NombreEntrada(int) const override { return {}; }
    // Keeps the chosen name but clears the phone, user, key and domain, as no entry supplies them.
    void FijarEntrada(const QString& nombre) override
    {
        entrada_ = nombre;
        Telefono.clear();
        Usuario.clear();
        Clave.clear();
        Dominio.clear();
    }
    void Discar() override {}
    void Colgar() override {}
    bool Conectado() const override { return false; }
};

// Function-local static, built on first use; an empty function passed to FijarFabrica goes back to
// the built-in Discador.
std::function<Discador*(QObject*)>& fabrica()
{
    static std::function<Discador*(QObject*)> f;
    return f;
}

} // namespace

Discador* Discador::Crear(QObject* padre)
{
    if (fabrica()) return fabrica()(padre);
    return new DiscadorSistema(padre);
}

void Discador::FijarFabrica(std::function<Discador*(QObject*)> f) { fabrica() = std::move(f); }

QString TextoEstadoConexion(int estado)
{
    QString t;
    switch (estado) {
    case 0:
    case 1:
        t = QStringLiteral("Puerto Abierto");
        break;
    case 2:
        t = QStringLiteral("LLamando");
        break;
    case 3:
    case 4:
    case 8192:
        t = QStringLiteral("Conectado");
        break;
    case 5:
        t = QStringLiteral("Autorizando");
        break;
    case 14:
        t = QStringLiteral("Autorizado");
        break;
    case 8193:
        t = QStringLiteral("Desconectado");
        break;
    default:
        // A code with no text shows its number: 7 gives "Estado conexión: 7".
        t = QString::number(estado);
    }
    return QStringLiteral("Estado conexión: ") + t;
}
