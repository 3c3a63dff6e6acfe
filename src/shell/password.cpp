/*
 * Hashes the start-up password with PBKDF2 and checks a typed one against the stored text.
 * Hash_Password packs scheme, iteration count, salt and hash into one string; Password_Matches
 * takes it apart, derives again with the stored salt and count, and compares. Stored text it
 * cannot parse counts as no match.
 */
#include "shell/password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QLatin1String k_scheme("pbkdf2-sha256");
constexpr int k_iterations = 100000;
constexpr int k_salt_bytes = 16;
constexpr int k_hash_bytes = 32;
// Far above what is ever stored, so a doctored value cannot stall the start.
constexpr int k_most_iterations = 10000000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, k_hash_bytes);
}

// Compares without stopping at the first difference, so the time taken does
// not tell how much of a guess was right.
bool same_bytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every byte pair, so it stays 0 only when all bytes agree.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString Hash_Password(const QString &password)
{
    QByteArray salt(k_salt_bytes, Qt::Uninitialized);
    // Fills the salt as 32-bit words: 16 bytes / 4 = 4 words, so k_salt_bytes must stay a multiple
    // of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          k_salt_bytes / int(sizeof(quint32)));
    const QByteArray hash = derive(password, salt, k_iterations);
    // Base64 has no "$", so the text splits back into exactly four parts.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(k_scheme)
        .arg(k_iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool Password_Matches(const QString &typed, const QString &stored)
{
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != k_scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Checked before deriving, since the time taken grows with the count.
    if (!ok || iterations < 1 || iterations > k_most_iterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != k_hash_bytes)
        return false;
    // Uses the stored count, not k_iterations, so raising that constant leaves older stored
    // passwords valid.
    return same_bytes(derive(typed, salt.decoded, iterations), hash.decoded);
}
