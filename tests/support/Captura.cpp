#include "Captura.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

void GuardarCaptura(QWidget* ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    EXPECT_TRUE(ventana->grab().save(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".png")));
}
