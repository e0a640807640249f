// Loads the web engine's module the first time a browser control is shown. The engine
// is a large library with its own start-up (and an OpenGL context made as the
// application starts, when it is linked): a program that never shows a page pays
// nothing for it.
#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <mutex>
#include <string>

#include "engine_entry.h"
#include "qtui/extension.h"
#include "qtweb/qtweb.h"
#include "rt/error.h"

// Exported by Qt GUI without a public header; Qt's own modules declare it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace qtweb {
namespace {

std::mutex gMutex;
detail::Entry gEntry = nullptr;

// The engine renders with OpenGL contexts shared with those of the windows that show
// it, through the application's global share context. The application makes that
// context as it starts when asked to before it exists (as linking the engine does),
// which costs a context at every start; made here, before the engine is loaded, it is
// in place before any window or engine context that shares it, as at start-up.
void ShareContexts() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
    // The attribute is read only as contexts are made, so none misses it; Qt's notice that
    // it belongs before the application speaks to programs made otherwise, and is dropped.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
    qAddPostRoutine([] {
        QOpenGLContext* c = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete c;
    });
}

[[noreturn]] void CannotLoad(const std::filesystem::path& path, const std::string& why) {
    throw rt::Error(rt::err::kNotAvailable, "qtweb",
                    "The web browser cannot be shown: its module " + path.string() +
                        " cannot be loaded (" + why + ").");
}

}  // namespace

std::filesystem::path ModulePath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ModulePath), &info) || !info.dli_fname)
        return "libtekal_qtweb_engine.so";
    return std::filesystem::path(info.dli_fname).parent_path() / "libtekal_qtweb_engine.so";
}

void LoadModule(const std::filesystem::path& path) {
    std::lock_guard lock(gMutex);
    if (gEntry) return;
    if (QCoreApplication::instance()) ShareContexts();
    // Never unloaded: the engine keeps threads and handlers of its own.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        CannotLoad(path, why ? why : "unknown reason");
    }
    auto entry = reinterpret_cast<detail::Entry>(dlsym(module, detail::kEntryName));
    if (!entry) CannotLoad(path, std::string("no entry ") + detail::kEntryName);
    gEntry = entry;
}

void Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The engine's sandbox refuses to run as root.
        if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qtui::RegisterWidgetMaker(forms::Kind::WebBrowser,
                                  [](QWidget* parent, forms::Control& c) -> QWidget* {
                                      try {
                                          LoadModule(ModulePath());
                                      } catch (const rt::Error& e) {
                                          qtui::Guarded([&e] { throw e; });
                                          return nullptr;
                                      }
                                      return gEntry(parent, c);
                                  });
    });
}

}  // namespace qtweb
