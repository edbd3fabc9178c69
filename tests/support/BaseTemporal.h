#pragma once
// A fresh database for one test: a temporary folder holding a new
// "Ruduvuz.mdb" (every table, the sample lookups and index history), with the
// shared data-access component MiModulo::Datos() open on it exactly as the
// program opens it at start. Everything is closed and removed at the end.
//
//   TEST_F(ConBaseTemporal, ...) { base->Datos().Ejecutar(...); base->Crudo().Contar("CMD"); }
//
// or, inside any test:  BaseTemporal base;  ASSERT_TRUE(base.Valida()) << base.Error();
#include "SqliteCrudo.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class AccesoDatos;

class BaseTemporal {
public:
    // `abrirDatos` false leaves MiModulo::Datos() alone (only the file is made).
    explicit BaseTemporal(bool abrirDatos = true);
    ~BaseTemporal();
    BaseTemporal(const BaseTemporal&) = delete;
    BaseTemporal& operator=(const BaseTemporal&) = delete;

    bool Valida() const { return error.isEmpty(); }
    QString Error() const { return error; }

    QString Carpeta() const; // the temporary folder, without a trailing "/"
    QString Archivo() const; // Carpeta() + "/Ruduvuz.mdb"

    // The shared component, open on the file (MiModulo::Datos()).
    AccesoDatos& Datos();
    // A plain connection to the same file, opened on first use, for checking
    // what was stored independently of the component.
    SqliteCrudo& Crudo();

    // Makes the temporary folder the current directory (where the program
    // looks for its database) until the end of the test.
    void UsarComoDirectorioActual();

private:
    QTemporaryDir dir;
    QString error;
    bool datosAbiertos = false;
    QString directorioAnterior;
    std::unique_ptr<SqliteCrudo> crudo;
};

// GoogleTest fixture: `base` is ready in every test of the fixture.
class ConBaseTemporal : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<BaseTemporal> base;
};
