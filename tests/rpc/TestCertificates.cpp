/*
 * Makes a temporary folder for each CertificateFolder and deletes it, with everything in it, on
 * destruction. make generates a P-256 key, and selfSigned builds a CA certificate from that key,
 * valid from a minute ago for one day, with optional subject alternative names. Both are written
 * as PEM, name.crt and name.key. OpenSSL objects and files are held by unique_ptr with the Free
 * deleter, so they are released even when a later step throws.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <stdlib.h>

namespace vyk::rpc::test {

namespace {

struct Free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void addExtension(X509* certificate, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are the same certificate, because it signs itself.
    X509V3_set_ctx(&ctx, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!extension || X509_add_ext(certificate, extension, -1) != 1)
        throw std::runtime_error("Cannot add certificate extension " + value);
    // X509_add_ext stores its own copy, so the extension built here is freed.
    X509_EXTENSION_free(extension);
}

std::unique_ptr<X509, Free> selfSigned(EVP_PKEY* key, const std::string& commonName, const std::string& altNames)
{
    // The counter spans all calls in this process, so no two certificates made in one run share a
    // serial number.
    static long serial = 1;
    std::unique_ptr<X509, Free> certificate(X509_new());
    X509* x = certificate.get();
    // Version value 2 is X.509 v3, which is what allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(x, name);
    // CA:TRUE lets the certificate act as its own trust anchor when a client lists it in its
    // trusted file.
    addExtension(x, NID_basic_constraints, "critical,CA:TRUE");
    if (!altNames.empty())
        addExtension(x, NID_subject_alt_name, altNames);
    if (X509_sign(x, key, EVP_sha256()) == 0)
        throw std::runtime_error("Cannot sign the test certificate");
    return certificate;
}

std::unique_ptr<std::FILE, Free> openForWriting(const std::string& path)
{
    std::unique_ptr<std::FILE, Free> file(std::fopen(path.c_str(), "w"));
    if (!file)
        throw std::runtime_error("Cannot write " + path);
    return file;
}

}  // namespace

CertificateFolder::CertificateFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the path of the
    // created folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "vyk-tls-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a temporary folder");
    path_ = pattern;
}

CertificateFolder::~CertificateFolder()
{
    // Errors are ignored here because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CertificateFiles CertificateFolder::make(const std::string& name, const std::string& commonName,
                                         const std::string& altNames)
{
    std::unique_ptr<EVP_PKEY, Free> key(EVP_EC_gen("P-256"));
    if (!key)
        throw std::runtime_error("Cannot make a test key");
    const auto certificate = selfSigned(key.get(), commonName, altNames);
    const CertificateFiles files{path_ + "/" + name + ".crt", path_ + "/" + name + ".key"};
    // The file pointer lives only for this statement, so the file is closed, and the PEM flushed,
    // before make returns.
    PEM_write_X509(openForWriting(files.certificate).get(), certificate.get());
    PEM_write_PrivateKey(openForWriting(files.key).get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return files;
}

}  // namespace vyk::rpc::test
