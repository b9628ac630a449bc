/*
 * Turns the text of /proc and cgroup v2 files into megabyte figures. Each read() opens the files
 * again, so nothing is cached between calls. The machine's values are taken first and give way to
 * the control group's when its limit is lower. All sums are done in 64-bit bytes, and toMB scales
 * them at the very end.
 */
#include "memory_figures_p.h"

#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace veyra::mnemara {

namespace {
constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;  // x86-64 user half

// "Name:   1234 kB" of a /proc file, in bytes.
std::optional<std::uint64_t> procValue(const QByteArray& text, const QByteArray& name) {
  for (const QByteArray& line : text.split('\n')) {
    // The colon makes the whole name match, so a longer name with the same beginning is not taken
    // for it.
    if (!line.startsWith(name + ':')) continue;
    // simplified() folds the padding, so "   1234 kB" gives "1234" and "kB". A line without a unit
    // has no second part and counts as bytes.
    const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
    bool ok = false;
    const std::uint64_t v = parts.value(0).toULongLong(&ok);
    if (!ok) return std::nullopt;
    return parts.value(1) == "kB" ? v * 1024 : v;
  }
  return std::nullopt;
}

unsigned int toMB(std::uint64_t bytes) {
  // Rounds down to whole megabytes, and caps the result so that the cast cannot wrap.
  return static_cast<unsigned int>(std::min<std::uint64_t>(bytes >> 20, 0xFFFFFFFFu));
}

class KernelFigures : public MemoryFigureSource {
 public:
  explicit KernelFigures(QString root) : root_(std::move(root)) {}

  MemoryFigures read() override {
    const QByteArray meminfo = readFile(QStringLiteral("/proc/meminfo"));
    const std::uint64_t total = procValue(meminfo, "MemTotal").value_or(0);
    const std::uint64_t available = procValue(meminfo, "MemAvailable").value_or(0);
    // The comparison keeps the unsigned subtraction from wrapping when available exceeds the
    // total.
    std::uint64_t limit = total, used = total > available ? total - available : 0;
    std::uint64_t committed = procValue(meminfo, "Committed_AS").value_or(used);
    // A group limit at or above MemTotal restricts nothing, so the machine's figures stay.
    if (const auto group = groupLimit(); group && *group < total) {
      limit = *group;
      used = cgroupValue("memory.current").value_or(used);
      committed = used + cgroupValue("memory.swap.current").value_or(0);
    }

    std::uint64_t addressSpace = kUserAddressSpace;
    rlimit as{};
    if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) addressSpace = as.rlim_cur;
    const std::uint64_t mapped = procValue(readFile(QStringLiteral("/proc/self/status")), "VmSize").value_or(0);

    MemoryFigures f;
    f.freeAddressSpaceMB = toMB(addressSpace > mapped ? addressSpace - mapped : 0);
    f.totalPhysicalMB = toMB(limit);
    f.usedMB = toMB(used);
    f.committedMB = toMB(committed);
    return f;
  }

 private:
  QByteArray readFile(const QString& path) const {
    QFile f(root_ + path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // A cgroup v2 value of this process's group; nullopt for "max" or when there is none.
  std::optional<std::uint64_t> cgroupValue(const char* file) const {
    const QByteArray self = readFile(QStringLiteral("/proc/self/cgroup"));
    for (const QByteArray& line : self.split('\n')) {
      // The cgroup v2 entry has hierarchy 0 and no controllers: "0::/shop/veyra" leads to
      // /sys/fs/cgroup/shop/veyra/. An unreadable file gives empty text, which fails to parse just
      // as "max" does.
      if (!line.startsWith("0::")) continue;
      const QByteArray value =
          readFile(QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(line.mid(3)) + u'/' + QLatin1String(file))
              .trimmed();
      bool ok = false;
      const std::uint64_t v = value.toULongLong(&ok);
      if (ok) return v;
    }
    return std::nullopt;
  }

  std::optional<std::uint64_t> groupLimit() const {
    const auto max = cgroupValue("memory.max"), high = cgroupValue("memory.high");
    if (max && high) return std::min(*max, *high);
    return max ? max : high;
  }

  QString root_;
};
}  // namespace

std::shared_ptr<MemoryFigureSource> kernelMemoryFigures(const QString& root) {
  return std::make_shared<KernelFigures>(root);
}

}  // namespace veyra::mnemara
