#pragma once
// The application object: one per process, made by the host's entry point, which calls
// initGLContextAttrs before it creates the view, applicationDidFinishLaunching once the view exists,
// and applicationDidEnterBackground / applicationWillEnterForeground around background periods.
// The subclass owns what it does there (typically stopping and restarting the director's animation).
namespace engine {

class Application {
public:
    Application();           // becomes the instance
    virtual ~Application();  // clears the instance

    static Application* getInstance();  // the application being constructed or alive, or null

    virtual void initGLContextAttrs() {}  // set GLView::setGLContextAttrs here
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

}  // namespace engine
