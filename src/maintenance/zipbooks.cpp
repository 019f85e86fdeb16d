#include "maintenance/zipbooks.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <zip.h>

namespace {

// The password of the old program's archives, kept so that each version reads the other's.
constexpr const char *ArchivePassword = "TULK";
constexpr int CompressionLevel = 6;

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The file system's errno behind a libzip error, 0 when there is none.
int systemError(const zip_error_t *error)
{
    return zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
}

QString zipErrorText(const zip_error_t *error)
{
    const QString text = zipErrorText(zip_error_code_zip(error));
    return systemError(error) ? QStringLiteral("%1: %2").arg(text, qt_error_string(systemError(error))) : text;
}

void reportProgress(zip_t *, double fraction, void *state)
{
    const auto *progress = static_cast<const ArchiveProgress *>(state);
    if (progress->report)
        progress->report(BooksEntryName, int(fraction * 100));
}

int cancelRequested(zip_t *, void *state)
{
    const auto *progress = static_cast<const ArchiveProgress *>(state);
    return progress->aborted && progress->aborted() ? 1 : 0;
}

ZipOutcome writeFailure(const zip_error_t *error)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_CANCELLED:
        return {ArchiveResult::Aborted, {}};
    case ZIP_ER_MEMORY:
        return {ArchiveResult::DosError, zipErrorText(error)};
    default:
        return {systemError(error) == ENOSPC ? ArchiveResult::DiskFull : ArchiveResult::DosError,
                zipErrorText(error)};
    }
}

// An archive opened for reading, closed whatever happens.
struct OpenArchive {
    zip_t *za = nullptr;
    ~OpenArchive()
    {
        if (za)
            zip_discard(za);
    }
};

struct OpenEntry {
    zip_file_t *file = nullptr;
    ~OpenEntry()
    {
        if (file)
            zip_fclose(file);
    }
};

ZipOutcome readFailure(int code, const QString &text)
{
    switch (code) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return {ArchiveResult::WrongPassword, {}};
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
    case ZIP_ER_MEMORY:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_COMPNOTSUPP:
        return {ArchiveResult::DosError, text};
    default: // CRC, inconsistent, premature end, bad compressed data
        return {ArchiveResult::Corrupted, text};
    }
}

} // namespace

ZipOutcome writeBooksArchive(const QString &databaseFile, const QString &archive, const ArchiveProgress &progress)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(archive, zipErrorText(code))};
    zip_source_t *source = zip_source_file(za, QFile::encodeName(databaseFile).constData(), 0, -1);
    zip_int64_t index = source ? zip_file_add(za, BooksEntryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (source && index < 0)
        zip_source_free(source);
    if (index < 0 || zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, CompressionLevel) < 0
        || zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, ArchivePassword) < 0) {
        const ZipOutcome failed = writeFailure(zip_get_error(za));
        zip_discard(za);
        return failed;
    }
    zip_register_progress_callback_with_state(za, 0.01, reportProgress, nullptr, const_cast<ArchiveProgress *>(&progress));
    zip_register_cancel_callback_with_state(za, cancelRequested, nullptr, const_cast<ArchiveProgress *>(&progress));
    // The compression and encryption happen here; libzip writes a temporary file and renames
    // it, so a failure leaves no half archive behind.
    if (zip_close(za) < 0) {
        const ZipOutcome failed = writeFailure(zip_get_error(za));
        zip_discard(za);
        return failed;
    }
    return {};
}

ZipOutcome readBooksArchive(const QString &archive, const QString &databaseFile, const ArchiveProgress &progress,
                            bool endMayBeMissing, int nextDisk)
{
    int code = 0;
    OpenArchive in{zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code)};
    if (!in.za) {
        if (code == ZIP_ER_NOZIP && endMayBeMissing)
            return {ArchiveResult::WrongDisk, QString::number(nextDisk)};
        return readFailure(code, zipErrorText(code));
    }
    const zip_int64_t index = zip_name_locate(in.za, BooksEntryName.toUtf8().constData(), 0);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(in.za, zip_uint64_t(index), 0, &stat) < 0)
        return {ArchiveResult::EmptyArchive, {}};
    zip_set_default_password(in.za, ArchivePassword);
    OpenEntry entry{zip_fopen_index(in.za, zip_uint64_t(index), 0)};
    if (!entry.file)
        return readFailure(zip_error_code_zip(zip_get_error(in.za)), zipErrorText(zip_get_error(in.za)));

    QSaveFile out(databaseFile);
    if (!out.open(QIODevice::WriteOnly))
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(databaseFile, out.errorString())};
    QByteArray block(1 << 20, Qt::Uninitialized);
    zip_uint64_t done = 0;
    for (;;) {
        if (progress.aborted && progress.aborted())
            return {ArchiveResult::Aborted, {}};
        // The last read checks the CRC (or, under AES, the authentication code) of the whole entry.
        const zip_int64_t n = zip_fread(entry.file, block.data(), zip_uint64_t(block.size()));
        if (n < 0)
            return readFailure(zip_error_code_zip(zip_file_get_error(entry.file)), zipErrorText(zip_file_get_error(entry.file)));
        if (n == 0)
            break;
        if (out.write(block.constData(), n) != n)
            return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(databaseFile, out.errorString())};
        done += zip_uint64_t(n);
        if (progress.report && stat.size > 0)
            progress.report(BooksEntryName, int(done * 100 / stat.size));
    }
    if (!out.commit())
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(databaseFile, out.errorString())};
    return {};
}
