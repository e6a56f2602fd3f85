// A library without the GetSvrController export, for the refusal of the server-controller path.
extern "C" __attribute__((visibility("default"))) int SomethingElse()
{
    return 1;
}
