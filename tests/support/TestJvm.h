// Starts the one JVM a test process may create, through the invocation API, with a class path
// and the options the JVM tests share (signals left to the process, a small serial heap).
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace testsupport {

// A new JVM with `classPath` and `extraOptions` (before the shared ones), with its creating
// thread attached; null when it cannot be made. `env` receives that thread's environment.
inline JavaVM* createTestJvm(const std::string& classPath, const std::vector<std::string>& extraOptions,
                             JNIEnv** env) {
    std::vector<std::string> texts{"-Djava.class.path=" + classPath};
    texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
    for (const char* shared : {"-Xrs", "-Xmx64m", "-XX:+UseSerialGC"})
        texts.emplace_back(shared);
    std::vector<JavaVMOption> options(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        options[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(env), &args) != JNI_OK) return nullptr;
    return vm;
}

} // namespace testsupport
