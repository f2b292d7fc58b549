// JNI implementation of the host bridge and the JniHelper chores. Built only with the JDK.
#ifdef ENGINE_HAS_JNI

#include "host/JniHostBridge.h"

#include <atomic>
#include <vector>

#include "base/Log.h"
#include "host/HostStrings.h"
#include "host/JniHelper.h"

namespace engine {

namespace {

// Looks up and calls static Java methods from C++, and holds the process-wide VM pointer and
// per-thread environment access this needs. A call checks signature and arguments first, then asks
// getEnv for the thread's JNIEnv, resolves class and method through lookUp, converts arguments to
// jvalues, invokes, and reads the result back. LocalRefs collects the references a call creates
// and releases them on whichever return is taken. No Java exception may stay pending between
// steps, so each failing JNI call is followed by a clear. The shared state is the atomic VM
// pointer and one attachment record per thread.
std::atomic<JavaVM*> s_vm{nullptr};

// Detaches a thread that getEnv attached, when the thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Local references made during one call, deleted when it ends.
struct LocalRefs {
    JNIEnv* env;
    std::vector<jobject> refs;
    ~LocalRefs() {
        for (jobject r : refs)
            env->DeleteLocalRef(r);
    }
};

// Finds class and method; null (with nothing pending) when either is missing.
jmethodID lookUp(JNIEnv* env, const std::string& className, const std::string& method,
                 const std::string& signature, LocalRefs& refs, jclass* outClass) {
    std::string name = HostBridge::normalizeClassName(className);
    jclass cls = env->FindClass(name.c_str());
    if (!cls) {
        env->ExceptionClear(); // NoClassDefFoundError: an absent class is an ordinary answer
        return nullptr;
    }
    // The class reference belongs to `refs` from here on, so the caller's LocalRefs must outlive
    // its use of the class and method id.
    refs.refs.push_back(cls);
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear(); // NoSuchMethodError
        return nullptr;
    }
    *outClass = cls;
    return id;
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    s_vm.store(vm);
}
JavaVM* JniHelper::getJavaVM() {
    return s_vm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = s_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // GetEnv answers JNI_OK for threads the VM already knows, so only JNI_EDETACHED leads on to
    // attaching.
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log(LogLevel::Error, "host", "cannot attach thread to the Java VM");
        return nullptr;
    }
    // Recorded only when this code did the attaching. A thread that Java or other code attached
    // keeps a null `vm` here and is not detached by the destructor.
    t_attached.vm = vm;
    return env;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    // Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which differs for
    // embedded zeros and characters above U+FFFF. U+1F600, for example, is one four-byte sequence
    // in standard UTF-8 but two UTF-16 units.
    std::u16string units = utf8ToUtf16(text);
    jstring s =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s) clearException(env, "NewString");
    return s;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "GetStringChars");
        return "";
    }
    // The length is passed explicitly because JNI does not promise a terminating zero. The copy
    // must be made before the release, which invalidates `chars`.
    std::u16string units(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, chars);
    return utf16ToUtf8(units);
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Must come before the lookups below, since FindClass and method calls are not allowed while
    // an exception is pending. `error` still refers to the throwable afterwards.
    env->ExceptionClear();
    std::string what = "(no message)";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString =
            throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
            // toString is Java code and can throw as well; its exception is dropped and the
            // placeholder message stays.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else {
                what = toUtf8(env, text);
            }
            deleteLocalRef(env, text);
        } else {
            // A failed class or method lookup leaves its own exception pending, which would break
            // the caller's next JNI call.
            env->ExceptionClear();
        }
        deleteLocalRef(env, throwable);
        deleteLocalRef(env, error);
    }
    log(LogLevel::Warning, "host", std::string("Java exception in ") + context + ": " + what);
    return true;
}

bool JniHostBridge::hasStaticMethod(const std::string& className, const std::string& method,
                                    const std::string& signature) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    LocalRefs refs{env, {}};
    jclass cls = nullptr;
    return lookUp(env, className, method, signature, refs, &cls) != nullptr;
}

HostCallResult JniHostBridge::callStatic(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<HostValue>& args) {
    HostCallResult result;
    HostSignature sig;
    // Checked before the environment is fetched, so bad arguments are reported as such even
    // without a VM.
    if (!HostSignature::parse(signature, &sig) || !sig.accepts(args)) {
        log(LogLevel::Warning, "host", "unsupported signature or arguments: " + method + signature);
        result.status = HostCallStatus::BadArguments;
        return result;
    }
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return result; // no VM: nothing is there to call
    LocalRefs refs{env, {}};
    jclass cls = nullptr;
    jmethodID id = lookUp(env, className, method, signature, refs, &cls);
    if (!id) return result;

    // The elements start zeroed, so an argument of kind None passes a zero value.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        switch (args[i].kind) {
        case HostValue::Kind::Bool:
            values[i].z = args[i].boolValue ? JNI_TRUE : JNI_FALSE;
            break;
        case HostValue::Kind::Int:
            values[i].i = args[i].intValue;
            break;
        case HostValue::Kind::String: {
            jstring s = JniHelper::newString(env, args[i].stringValue);
            if (!s) {
                result.status = HostCallStatus::Failed;
                return result;
            }
            // Keeps the string alive across the call and releases it when `refs` goes out of
            // scope, also if a later argument fails.
            refs.refs.push_back(s);
            values[i].l = s;
            break;
        }
        case HostValue::Kind::None:
            break;
        }
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();

    HostValue value;
    switch (sig.result) {
    case HostValue::Kind::None:
        env->CallStaticVoidMethodA(cls, id, argv);
        break;
    case HostValue::Kind::Bool:
        value = HostValue::ofBool(env->CallStaticBooleanMethodA(cls, id, argv) == JNI_TRUE);
        break;
    case HostValue::Kind::Int:
        value = HostValue::ofInt(env->CallStaticIntMethodA(cls, id, argv));
        break;
    case HostValue::Kind::String: {
        jobject obj = env->CallStaticObjectMethodA(cls, id, argv);
        if (obj) refs.refs.push_back(obj);
        // FindClass and IsInstanceOf may not run with an exception pending, so a throwing method
        // skips straight to the check after the switch.
        if (!env->ExceptionCheck()) {
            jclass stringClass = env->FindClass("java/lang/String");
            if (stringClass) refs.refs.push_back(stringClass);
            if (obj && stringClass && env->IsInstanceOf(obj, stringClass)) {
                value = HostValue::ofString(JniHelper::toUtf8(env, static_cast<jstring>(obj)));
            } else {
                value = HostValue::ofString(""); // null, or an object that is no string
            }
        }
        break;
    }
    }
    // One check serves all result kinds. After an exception the returned value is meaningless, so
    // `value` is discarded.
    if (JniHelper::clearException(env, method.c_str())) {
        result.status = HostCallStatus::Failed;
        return result;
    }
    result.status = HostCallStatus::Ok;
    result.value = std::move(value);
    return result;
}

} // namespace engine

#endif // ENGINE_HAS_JNI
