// Anchor of the agent's core library; the agent's parts live in config/, jobs/ and schedule/.
namespace quor::agent {}
