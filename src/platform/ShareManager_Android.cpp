// Sharing through the plug-in class "com.quenlit.android.device.ShareManager" (a static call
// over JNI). Built only for Android.
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <string>

#include "engine/os/Log.h"
#include "platform/ShareManager.h"

namespace {

// A JNIEnv is valid only on its own thread, so it is fetched for each use and not stored.
JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// The plug-in lives in the app's own class loader (FindClass from a native thread would not see it).
jclass LoadShareClass() {
  JNIEnv* env = Env();
  if (!env) return nullptr;
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!activity) return nullptr;
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getLoader ? env->CallObjectMethod(activity, getLoader) : nullptr;
  // FindClass is enough for this one, because ClassLoader is a system class that every loader can
  // see.
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = env->NewStringUTF(ShareManager::libClassName);
  auto cls = loader && loadClass ? static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name)) : nullptr;
  // The local reference ends with the native call or thread, so the class is kept through a global
  // one. An absent class makes loadClass throw, and that exception has to be cleared before
  // ordinary JNI calls can go on.
  jclass global = nullptr;
  if (env->ExceptionCheck()) env->ExceptionClear();
  else if (cls) global = static_cast<jclass>(env->NewGlobalRef(cls));
  // Native code may run long without returning to Java, which is when local references would be
  // freed, so they are released by hand.
  env->DeleteLocalRef(name);
  if (cls) env->DeleteLocalRef(cls);
  env->DeleteLocalRef(loaderClass);
  if (loader) env->DeleteLocalRef(loader);
  env->DeleteLocalRef(activityClass);
  env->DeleteLocalRef(activity);
  if (!global) engine::LogError("The share plug-in class is missing; pictures cannot be shared");
  return global;
}

class SharePluginBackend : public ShareManager::Backend {
 public:
  SharePluginBackend() : plugin_(LoadShareClass()) {}
  void ShareImage(const std::string& fileName) override {
    JNIEnv* env = Env();
    // With no plug-in class the share does nothing more; LoadShareClass logged the missing class
    // when the backend was built.
    if (!env || !plugin_) return;
    // The signature asks for a static method that takes one String and returns void.
    jmethodID m = env->GetStaticMethodID(plugin_, "ShareImage", "(Ljava/lang/String;)V");
    if (m) {
      jstring path = env->NewStringUTF(fileName.c_str());
      env->CallStaticVoidMethod(plugin_, m, path);
      env->DeleteLocalRef(path);
    }
    // A failed lookup leaves m null with an exception pending, and the plug-in itself may throw.
    // Both end here, where the exception is cleared so that it does not upset later JNI calls.
    if (env->ExceptionCheck() || !m) {
      env->ExceptionClear();
      engine::LogError("Sharing the picture failed: " + fileName);
    }
  }

 private:
  jclass plugin_;  // the class-wide handle; made once with the backend
};

}  // namespace

std::unique_ptr<ShareManager::Backend> MakePlatformShareBackend() { return std::make_unique<SharePluginBackend>(); }
