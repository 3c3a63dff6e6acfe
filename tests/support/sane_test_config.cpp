/*
 * Writes both configuration files afresh, then points SANE at their folder through the process
 * environment.
 */
#include "sane_test_config.h"

#include <QDir>
#include <QFile>

QString Sane_Test_Config::dir()
{
    return QDir::home().filePath(QStringLiteral("sane-config"));
}

Sane_Test_Config::Sane_Test_Config(int devices, const QStringList &test_conf_lines)
{
    QDir().mkpath(dir());
    QFile dll(QDir(dir()).filePath(QStringLiteral("dll.conf")));
    // Truncating drops what an earlier configuration wrote, since each one reuses this file.
    if (dll.open(QIODevice::WriteOnly | QIODevice::Truncate))
        dll.write(devices > 0 ? "test\n" : "");
    QFile conf(QDir(dir()).filePath(QStringLiteral("test.conf")));
    if (conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // With devices 0 this still writes 1; it is the empty dll.conf that leaves SANE without a
        // scanner.
        conf.write(QByteArray("number_of_devices ") + QByteArray::number(std::max(devices, 1)) +
                   "\n");
        for (const QString &line : test_conf_lines)
            conf.write(line.toUtf8() + "\n");
    }
    // Without a trailing ':' SANE looks in this folder only, never in /etc/sane.d.
    qputenv("SANE_CONFIG_DIR", dir().toUtf8());
}
