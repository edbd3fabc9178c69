#pragma once
// The dialler behind the dial-up window: the system's phone-book entries, the
// values of one entry, dialling and hanging up, with the outcome reported
// through signals. There is no dial-up networking on this platform: its
// dialler lists no entry and never dials. Tests put a dialler of their own in
// place through FijarFabrica.
#include <QObject>
#include <QString>
#include <functional>

class Discador : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Discador() override = default;

    virtual int CantidadEntradas() const = 0;
    virtual QString NombreEntrada(int indice) const = 0;
    // Choosing an entry loads its number, user name, password and domain.
    virtual void FijarEntrada(const QString& nombre) = 0;
    QString Entrada() const { return entrada_; }

    QString Telefono, Usuario, Clave, Dominio;

    virtual void Discar() = 0; // the outcome comes through the signals
    virtual void Colgar() = 0;
    virtual bool Conectado() const = 0;

    // The dialler for a new dial-up window: the platform's, or a test's.
    static Discador* Crear(QObject* padre);
    static void FijarFabrica(std::function<Discador*(QObject* padre)> fabrica); // empty: the platform's

signals:
    void Connected();
    void Disconnected();
    void StateChanged(int estado);

protected:
    QString entrada_;
};

// The connection-state line of the dial-up window for a state number of the
// Remote Access Service: "Estado conexión: LLamando", or the number itself.
QString TextoEstadoConexion(int estado);
