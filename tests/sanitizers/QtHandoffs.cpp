// Compiled into the test programs of the thread-sanitizer build only (VELLUMARY_TSAN).
//
// Qt 6 hands a task to a QThreadPool's thread, and a queued call to another thread's event
// loop, under a QMutex that it locks with the system's futex inside libQt6Core, which is not
// built with the sanitizer: it cannot see that lock, so everything a thread wrote before the
// hand-off looks raced with what the other thread reads after it. These two entry points take
// the program's calls before Qt does and tell the sanitizer of the hand-off Qt really makes;
// what either thread does after it is checked as before.

#include <QMetaObject>
#include <QThreadPool>

#include <dlfcn.h>

#include <functional>

extern "C" void __tsan_acquire(void* address); // NOLINT(bugprone-reserved-identifier)
extern "C" void __tsan_release(void* address); // NOLINT(bugprone-reserved-identifier)

namespace
{
// One address for every hand-off of each kind: a thread that takes a task or a call has seen
// all that was written before any hand-off of that kind, which is more order than Qt gives,
// never less, so no race is made up (a rare one between two tasks may be missed).
char g_pooledTasks;
char g_queuedCalls;

template <typename Function> Function realFunction(const char* name)
{
    void* const found = ::dlsym(RTLD_NEXT, name);
    if (!found)
        qFatal("QtHandoffs: libQt6Core has no %s", name);
    return reinterpret_cast<Function>(found);
}

// A queued call that first takes the hand-off made when it was queued.
class HandedOffCall : public QtPrivate::QSlotObjectBase
{
public:
    explicit HandedOffCall(QtPrivate::QSlotObjectBase* call)
        : QSlotObjectBase(&HandedOffCall::impl), m_call(call)
    {
    }

private:
    static void impl(int which, QSlotObjectBase* base, QObject* receiver, void** arguments,
                     bool* result)
    {
        __tsan_acquire(&g_queuedCalls);
        auto* self = static_cast<HandedOffCall*>(base);
        switch (which) {
        case Destroy:
            self->m_call->destroyIfLastRef();
            delete self;
            break;
        case Call:
            self->m_call->call(receiver, arguments);
            break;
        default:
            if (result)
                *result = false;
            break;
        }
    }

    QtPrivate::QSlotObjectBase* m_call;
};
} // namespace

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    using Start = void (*)(QThreadPool*, std::function<void()>, int);
    static const auto start = realFunction<Start>("_ZN11QThreadPool5startESt8functionIFvvEEi");
    std::function<void()> task = [run = std::move(functionToRun)] {
        __tsan_acquire(&g_pooledTasks);
        run();
    };
    // After all the task holds is written.
    __tsan_release(&g_pooledTasks);
    start(this, std::move(task), priority);
}

bool QMetaObject::invokeMethodImpl(QObject* context, QtPrivate::QSlotObjectBase* slot,
                                   Qt::ConnectionType type, void* ret)
{
    using Invoke = bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*);
    static const auto invoke =
        realFunction<Invoke>("_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObject"
                             "BaseEN2Qt14ConnectionTypeEPv");
    auto* call = new HandedOffCall(slot);
    __tsan_release(&g_queuedCalls);
    return invoke(context, call, type, ret);
}
