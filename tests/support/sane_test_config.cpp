#include "sane_test_config.h"

#include <QFile>

Sane_Test_Config::Sane_Test_Config(int devices, const QStringList &test_conf_lines)
{
    had_old_ = qEnvironmentVariableIsSet("SANE_CONFIG_DIR");
    old_ = qgetenv("SANE_CONFIG_DIR");
    QFile dll(dir_.filePath(QStringLiteral("dll.conf")));
    if (dll.open(QIODevice::WriteOnly))
        dll.write(devices > 0 ? "test\n" : "");
    QFile conf(dir_.filePath(QStringLiteral("test.conf")));
    if (conf.open(QIODevice::WriteOnly)) {
        conf.write(QByteArray("number_of_devices ") + QByteArray::number(std::max(devices, 1)) +
                   "\n");
        for (const QString &line : test_conf_lines)
            conf.write(line.toUtf8() + "\n");
    }
    // Without a trailing ':' SANE looks in this folder only, never in /etc/sane.d.
    qputenv("SANE_CONFIG_DIR", dir_.path().toUtf8());
}

Sane_Test_Config::~Sane_Test_Config()
{
    if (had_old_)
        qputenv("SANE_CONFIG_DIR", old_);
    else
        qunsetenv("SANE_CONFIG_DIR");
}
