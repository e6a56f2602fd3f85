/*
 * Gives a report a background picture from an EMF file. The path is built from client root,
 * display language, class name and page style; the file is rejected above 64 MiB and checked
 * record by record. Only then is it converted to SVG with libemf2svg in a forked child with a
 * ten-second limit, and wrapped in a QtSvg renderer that becomes the report's page background. A
 * failure at any step yields an empty result or false and leaves the report's background as it
 * was.
 */
#include "layout/BackgroundPicture.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <emf2svg.h>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "engine/PageContent.h"
#include "engine/QuickRep.h"
#include "services/LibStrs.h"

namespace vyk {

namespace {

constexpr std::uint32_t EmrHeader = 1;
constexpr std::uint32_t EmrEof = 14;
constexpr std::uint32_t LastEmrType = 122;  // EMR_COLORMATCHTOTARGETW, the last record type
constexpr std::uint32_t EmfSignature = 0x464D4520;  // " EMF"
// The least length accepted for the whole data and for the first record, the header.
constexpr int HeaderSize = 88;
constexpr auto ConvertTime = std::chrono::seconds(10);
// 64 << 20 is 64 MiB; a larger file is refused before any of it is read.
constexpr qint64 MaxFileBytes = 64 << 20;

// The caller guarantees four readable bytes at `at`; IsEmfRecordStream checks the size before
// every read.
std::uint32_t readU32(const QByteArray& b, qsizetype at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, sizeof v);  // EMF is little-endian, as is this machine
    return v;
}

class SvgBackground : public TPageBackground {
public:
    explicit SvgBackground(const QByteArray& svg) : renderer_(std::make_unique<QSvgRenderer>(svg)) {}
    bool isValid() const { return renderer_->isValid(); }
    void draw(QPainter& painter, const QRectF& page) const override { renderer_->render(&painter, page); }

private:
    std::unique_ptr<QSvgRenderer> renderer_;  // rendering changes its animation state only
};

// Runs the converter in this (child) process and writes its SVG to fd; the exit code says
// whether it succeeded.
[[noreturn]] void convertInChild(QByteArray emf, int fd)
{
    // The converter takes a writable char* for the namespace, hence the local array. The output
    // buffer is never freed because _exit ends the process.
    generatorOptions options{};
    char nameSpace[] = "svg";
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char* out = nullptr;
    std::size_t length = 0;
    const int ok = emf2svg(emf.data(), static_cast<std::size_t>(emf.size()), &out, &length, &options);
    bool written = ok != 0 && out != nullptr;
    // Writes until every byte is sent, retrying after EINTR; a failed or zero-byte write ends with
    // exit code 1.
    for (std::size_t sent = 0; written && sent < length;) {
        const ssize_t n = ::write(fd, out + sent, length - sent);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::_exit(written ? 0 : 1);
}

// Reads the child's output until it closes the pipe or the time is up.
bool readAll(int fd, QByteArray& out)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole read, so output that keeps trickling in cannot stretch the
    // wait past ten seconds.
    const Clock::time_point deadline = Clock::now() + ConvertTime;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        // A timeout (0) or an interrupted poll loops back to the deadline check; any other poll
        // error fails.
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file (0) means the child closed the pipe and the output is complete; a read error
        // fails.
        if (n <= 0)
            return n == 0;
        out.append(buffer, n);
    }
}

QByteArray convertIsolated(const QByteArray& emf)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    // The child gets its own copy of the bytes and never returns from convertInChild.
    if (child == 0) {
        ::close(fds[0]);
        convertInChild(emf, fds[1]);
    }
    ::close(fds[1]);
    QByteArray svg;
    const bool complete = readAll(fds[0], svg);
    ::close(fds[0]);
    // The child is killed after a timeout or a read error, and then reaped in every case, retrying
    // after EINTR.
    if (!complete)
        ::kill(child, SIGKILL);  // a converter stuck in a loop
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The SVG counts only if it was read completely and the child exited with 0; partial output is
    // discarded.
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return complete && exited ? svg : QByteArray();
}

}  // namespace

std::string BackgroundPicturePath(const std::string& clientRoot, int displayLanguage,
                                  const std::string& className, int pageStyle)
{
    if (displayLanguage != 1 && displayLanguage != 2)
        return {};
    std::string upper = className;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string report = GetToken(GetToken(upper, "FMT", 1), "FRM", 2);
    // Any other page style adds no letter.
    const char* style = pageStyle == TQuickRep::HalfPage ? "H" : pageStyle == TQuickRep::FullPage ? "F" : "";
    std::string root = clientRoot;
    // Backslashes become slashes and a separator is added, so "C:\Client" becomes "C:/Client/"; an
    // empty root gives a relative "C_DATA/…" path.
    std::replace(root.begin(), root.end(), '\\', '/');
    if (!root.empty() && root.back() != '/')
        root += '/';
    return root + "C_DATA/" + (displayLanguage == 1 ? "CHS_" : "CHT_") + report + style
           + GetToken(upper, "FMT", 2) + ".emf";
}

bool IsEmfRecordStream(const QByteArray& emf)
{
    const qsizetype size = emf.size();
    // The signature is checked at byte 40 of the header record.
    if (size < HeaderSize || readU32(emf, 0) != EmrHeader || readU32(emf, 40) != EmfSignature)
        return false;
    for (qsizetype at = 0; at + 8 <= size;) {
        const std::uint32_t type = readU32(emf, at);
        const std::uint32_t length = readU32(emf, at + 4);
        // The remaining byte count bounds each record, so no record can reach past the data.
        if (type == 0 || type > LastEmrType || length < 8 || length % 4 != 0
            || length > static_cast<std::uint64_t>(size - at))
            return false;
        // The first record must be at least a full header, and a header record anywhere after it
        // rejects the stream.
        if (at == 0 ? length < HeaderSize : type == EmrHeader)
            return false;
        // Bytes after the end record are not inspected.
        if (type == EmrEof)
            return true;
        at += length;
    }
    return false;  // no end record
}

QByteArray EmfToSvg(const QByteArray& emf)
{
    return IsEmfRecordStream(emf) ? convertIsolated(emf) : QByteArray();
}

std::shared_ptr<const TPageBackground> LoadEmfBackground(const QString& path)
{
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return nullptr;
    const QByteArray svg = EmfToSvg(file.readAll());
    if (svg.isEmpty())
        return nullptr;
    auto background = std::make_shared<SvgBackground>(svg);
    // SVG that QtSvg cannot parse yields null, like a failed conversion.
    if (!background->isValid())
        return nullptr;
    return background;
}

bool LoadBackgroundPicture(TQuickRep& report, const std::string& path)
{
    if (path.empty())
        return false;
    auto background = LoadEmfBackground(QString::fromStdString(path));
    if (!background)
        return false;
    report.setPageBackground(std::move(background));
    return true;
}

}  // namespace vyk
