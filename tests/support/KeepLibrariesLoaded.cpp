// Preloaded into the game when the tests run it under the leak checker. Mesa's driver is unloaded
// at exit with blocks it never frees; once its code is gone the checker can name neither the
// blocks nor the frames that made them, so no suppression can match them and every run would
// report a leak. With every library kept loaded to the end, the driver's blocks stay reachable
// from its own data, and what the checker reports is the game's own.

extern "C" int dlclose(void* /*handle*/)
{
    return 0;
}
