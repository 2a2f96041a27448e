// Privacy consent through the plug-in class "com.quenlit.android.ad.ConsentPlugin" (static
// calls over JNI). Built only for Android.
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <string>

#include "engine/os/Log.h"
#include "platform/AdPrivacy.h"

namespace {

// A JNI environment belongs to one thread, so it is fetched for each use and not stored.
JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// Goes through the activity's class loader, because FindClass on a thread that Java did not start
// sees only system classes. Returns a global reference, or null when any step fails.
jclass LoadConsentClass() {
  JNIEnv* env = Env();
  if (!env) return nullptr;
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!activity) return nullptr;
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = getLoader ? env->CallObjectMethod(activity, getLoader) : nullptr;
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = env->NewStringUTF("com.quenlit.android.ad.ConsentPlugin");
  auto cls = loader && loadClass ? static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name)) : nullptr;
  jclass global = nullptr;
  // A class that is not found raises a Java exception, which has to be cleared before ordinary JNI
  // calls may go on. A local reference would not outlast this native call, so the class is kept
  // through a global one.
  if (env->ExceptionCheck()) env->ExceptionClear();
  else if (cls) global = static_cast<jclass>(env->NewGlobalRef(cls));
  env->DeleteLocalRef(name);
  if (cls) env->DeleteLocalRef(cls);
  env->DeleteLocalRef(loaderClass);
  if (loader) env->DeleteLocalRef(loader);
  env->DeleteLocalRef(activityClass);
  env->DeleteLocalRef(activity);
  if (!global) engine::LogError("The consent plug-in class is missing; rewarded videos stay off");
  return global;
}

// Looks the class up once, at construction. If that failed, the void calls do nothing and both
// queries answer false, so consent never counts as settled.
class ConsentPluginBackend : public AdPrivacy::Backend {
 public:
  ConsentPluginBackend() : class_(LoadConsentClass()) {}
  void StartRequestAdNetworkConsent() override { CallVoid("StartRequestAdNetworkConsent"); }
  void ChangePrivacy() override { CallVoid("ChangePrivacy"); }
  bool IsInitialized() override { return CallBool("IsInitialized"); }
  bool IsEU() override { return CallBool("IsUserEU"); }

 private:
  void CallVoid(const char* method) {
    JNIEnv* env = Env();
    if (!env || !class_) return;
    // A method missing from the class gives a null id and a pending exception, which the check
    // below clears and logs.
    if (jmethodID m = env->GetStaticMethodID(class_, method, "()V")) env->CallStaticVoidMethod(class_, m);
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      engine::LogError(std::string("Consent call failed: ") + method);
    }
  }
  bool CallBool(const char* method) {
    JNIEnv* env = Env();
    if (!env || !class_) return false;
    jmethodID m = env->GetStaticMethodID(class_, method, "()Z");
    const bool yes = m && env->CallStaticBooleanMethod(class_, m);
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      engine::LogError(std::string("Consent call failed: ") + method);
      // After an exception the returned value means nothing, so the answer is false.
      return false;
    }
    return yes;
  }
  jclass class_;
};

}  // namespace

std::unique_ptr<AdPrivacy::Backend> MakePlatformAdPrivacyBackend() { return std::make_unique<ConsentPluginBackend>(); }
